#include "Generator.h"

#include "Constants.h"
#include "Functions.h"
#include "VbaNames.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

std::string includeText(const std::vector<std::string>& includes) {
    std::string text;
    for (const std::string& i : includes)
        text += "#include " + i + "\n";
    return text;
}

void failOnFatal(CXTranslationUnit unit) {
    const std::vector<std::string> fatal = Clang::fatalDiagnostics(unit);
    if (fatal.empty())
        return;
    std::string message = "the headers do not parse:";
    for (const std::string& f : fatal)
        message += "\n  " + f;
    throw std::runtime_error(message);
}

} // namespace

const VbaRecord* Declarations::record(const std::string& key) const {
    if (m_byKey.size() != records.size()) {
        m_byKey.clear();
        for (std::size_t i = 0; i < records.size(); ++i)
            m_byKey[records[i].key] = i;
    }
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : &records[it->second];
}

std::string Declarations::typeName(const VbaTypeRef& ref) const {
    if (!ref.builtin.empty())
        return ref.builtin;
    const VbaRecord* r = record(ref.recordKey);
    return r ? r->name : std::string("LongPtr");
}

Generator::Generator(GeneratorOptions options)
    : m_options(std::move(options)), m_filter(m_options.sourceRoots) {}

Generator::~Generator() = default;

CXType Generator::recordType(const std::string& key) const {
    return m_records->typeOf(key);
}

void Generator::parse() {
    Clang::ParseSetup setup;
    setup.fileName = "declgen_headers.c";
    setup.source = includeText(m_options.includes);
    setup.arguments = m_options.clangArguments;
    setup.preprocessingRecord = true;
    setup.overlays = m_options.overlays;
    m_parsed = Clang::parse(setup);
    failOnFatal(m_parsed.unit.get());

    m_constants = std::make_unique<Constants>(m_filter, m_options.x86);
    m_constants->collect(m_parsed.unit.get());
    // The second unit: the same headers once, then one variable per
    // candidate macro.
    Clang::ParseSetup evaluation;
    evaluation.fileName = "declgen_constants.c";
    evaluation.source = setup.source + m_constants->evaluationSource();
    evaluation.arguments = m_options.clangArguments;
    evaluation.arguments.push_back("-ferror-limit=0");
    evaluation.overlays = m_options.overlays;
    const Clang::Parsed parsed = Clang::parse(evaluation);
    failOnFatal(parsed.unit.get());
    m_constants->evaluate(parsed.unit.get());
}

TypedefSizes Generator::typedefSizes() const {
    const auto isInteger = [](CXTypeKind k) {
        return (k >= CXType_Bool && k <= CXType_Int128) || k == CXType_Enum;
    };
    TypedefSizes sizes;
    Clang::children(m_parsed.root(), [&](CXCursor c) {
        if (clang_getCursorKind(c) != CXCursor_TypedefDecl)
            return true;
        const CXType t = clang_getCursorType(c);
        const CXType canon = clang_getCanonicalType(t);
        if (isInteger(canon.kind))
            sizes[Clang::spelling(c)] = clang_Type_getSizeOf(t);
        // A pointer typedef declared beside its integer (ULONG_PTR,
        // *PULONG_PTR) names no integer typedef on the way: its pointee's
        // size is kept under "*" and its name.
        const CXType pointee = clang_getCanonicalType(clang_getPointeeType(canon));
        if (canon.kind == CXType_Pointer && isInteger(pointee.kind))
            sizes["*" + Clang::spelling(c)] = clang_Type_getSizeOf(pointee);
        return true;
    });
    // A macro that renames an integer typedef stands for it: one build's
    // headers typedef SQLLEN, the other's #define it.
    for (const auto& [name, target] : m_constants->renames()) {
        const auto it = sizes.find(target);
        if (it != sizes.end() && !sizes.count(name))
            sizes[name] = it->second;
    }
    return sizes;
}

Declarations Generator::build(const TypedefSizes* other) {
    m_target.x86 = m_options.x86;
    m_target.otherSizes = other;
    Declarations d;
    m_records = std::make_unique<Records>(m_filter, m_target);
    m_records->collect(m_parsed.root());
    Functions functions(m_filter, m_options.imports, *m_records, m_target);
    functions.collect(m_parsed.root());
    functions.finish(d);
    m_records->finish(d);
    m_constants->finish(d);
    d.renames = m_constants->renames();
    return d;
}

Declarations Generator::run() {
    parse();
    Declarations d = build(nullptr);
    assignNames(d);
    return d;
}

std::string declareLine(const Declarations& d, const VbaFunction& f) {
    const bool sub = f.result.builtin.empty() && f.result.recordKey.empty();
    std::string line = "Declare PtrSafe ";
    line += sub ? "Sub " : "Function ";
    line += f.name + " Lib \"" + f.lib + "\"";
    if (f.exportName != f.name)
        line += " Alias \"" + f.exportName + "\"";
    line += " (";
    for (std::size_t i = 0; i < f.parameters.size(); ++i) {
        const VbaParameter& p = f.parameters[i];
        if (i > 0)
            line += ", ";
        line += p.byVal ? "ByVal " : "ByRef ";
        line += p.name + " As " + d.typeName(p.type);
    }
    line += ")";
    if (!sub)
        line += " As " + d.typeName(f.result);
    return line;
}

void renameClashingParameters(VbaFunction& f) {
    for (VbaParameter& p : f.parameters) {
        if (VbaNames::upper(p.name) != VbaNames::upper(f.name))
            continue;
        std::string renamed = p.name + '_';
        auto clashes = [&](const std::string& n) {
            for (const VbaParameter& other : f.parameters)
                if (&other != &p && VbaNames::upper(other.name) == VbaNames::upper(n))
                    return true;
            return VbaNames::upper(n) == VbaNames::upper(f.name);
        };
        while (clashes(renamed))
            renamed += '_';
        p.name = renamed;
    }
}

void assignNames(Declarations& d) {
    VbaNames::Registry registry;
    assignNames(d, registry, {});
}

void assignNames(Declarations& d, VbaNames::Registry& registry, const std::set<std::string>& pairNames) {
    auto byName = [](const std::string& a, const std::string& b) {
        const std::string ua = VbaNames::upper(a), ub = VbaNames::upper(b);
        return ua != ub ? ua < ub : a < b;
    };

    std::sort(d.records.begin(), d.records.end(),
              [&](const VbaRecord& a, const VbaRecord& b) { return byName(a.name, b.name); });
    for (VbaRecord& r : d.records)
        r.name = registry.claim(r.name);

    // An A/W pair: the A function under the plain name (strings pass as ANSI
    // through Declare), the W function under its own.
    std::set<std::string> cNames = pairNames;
    for (const VbaFunction& f : d.functions)
        cNames.insert(f.cName);
    for (VbaFunction& f : d.functions) {
        f.name = f.cName;
        if (f.cName.size() > 1 && f.cName.back() == 'A') {
            const std::string base = f.cName.substr(0, f.cName.size() - 1);
            if (cNames.count(base + "W"))
                f.name = base;
        }
    }
    // A real function of the plain name goes before the A/W pair's.
    std::sort(d.functions.begin(), d.functions.end(), [&](const VbaFunction& a, const VbaFunction& b) {
        if (VbaNames::upper(a.name) != VbaNames::upper(b.name))
            return byName(a.name, b.name);
        const bool aPair = a.name != a.cName, bPair = b.name != b.cName;
        return aPair != bPair ? bPair : a.cName < b.cName;
    });
    for (VbaFunction& f : d.functions) {
        std::string name = registry.claim(f.name);
        f.name = name;
        // A name ending in "Function" or "Sub" would be cut at the wrong word
        // by the reader: give it an underscore, the Alias keeps the export.
        while (VbaNames::readerName(declareLine(d, f)) != f.name) {
            name += '_';
            f.name = registry.claim(name);
        }
        renameClashingParameters(f);
    }

    std::sort(d.constants.begin(), d.constants.end(),
              [&](const VbaConstant& a, const VbaConstant& b) { return byName(a.name, b.name); });
    for (VbaConstant& c : d.constants)
        c.name = registry.claim(c.name);
}

std::vector<std::string> typeLines(const Declarations& d, const VbaRecord& r) {
    std::vector<std::string> lines{"Type " + r.name};
    for (const VbaMember& m : r.members) {
        std::string text = "\t" + m.name;
        if (m.count > 0)
            text += "(0 To " + std::to_string(m.count - 1) + ")";
        text += " As " + d.typeName(m.type);
        lines.push_back(text);
    }
    lines.push_back("End Type");
    return lines;
}

std::vector<std::string> constantLines(const VbaConstant& c) {
    const std::string head = "Public Const " + c.name + " As " + c.type + " = ";
    if (head.size() + c.value.size() <= MaxLine)
        return {head + c.value};
    // A long string is joined from pieces, one a line, with continuations;
    // each piece keeps its quotes and " & _" within the line's length.
    if (c.type != "String" || c.value.size() < 2)
        return {};
    const std::string text = c.value.substr(1, c.value.size() - 2);
    const std::string join = " & _";
    std::vector<std::string> lines;
    std::size_t at = 0;
    std::string prefix = head;
    while (at < text.size()) {
        const std::size_t room = MaxLine - prefix.size() - 2 - join.size();
        const std::size_t take = std::min(room, text.size() - at);
        lines.push_back(prefix + "\"" + text.substr(at, take) + "\"" + join);
        at += take;
        prefix = "\t";
    }
    lines.back().erase(lines.back().size() - join.size());
    if (lines.size() > MaxContinuations + 1)
        return {};
    return lines;
}

std::vector<std::string> packedComment(const std::string& title, std::vector<std::string> names) {
    std::vector<std::string> lines;
    if (names.empty())
        return lines;
    std::sort(names.begin(), names.end());
    lines.push_back(title + " (" + std::to_string(names.size()) + "):");
    std::string text = " ";
    for (const std::string& p : names) {
        if (text.size() + p.size() > 110) {
            lines.push_back(text);
            text = " ";
        }
        text += " " + p;
    }
    lines.push_back(text);
    return lines;
}

std::string render(const Declarations& d) {
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    for (const std::string& c : d.headerComments)
        line("' " + c);
    for (const std::string& c :
         packedComment("Structures left out because VBA cannot give their packing", d.packedLeftOut))
        line("' " + c);
    line("");
    for (const VbaRecord& r : d.records) {
        for (const std::string& l : typeLines(d, r))
            line(l);
        line("");
    }
    for (const VbaFunction& f : d.functions)
        line(declareLine(d, f));
    line("");
    for (const VbaConstant& c : d.constants)
        for (const std::string& l : constantLines(c))
            line(l);
    return out;
}
