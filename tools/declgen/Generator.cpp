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

Declarations Generator::run() {
    Clang::ParseSetup setup;
    setup.fileName = "declgen_headers.c";
    setup.source = includeText(m_options.includes);
    setup.arguments = m_options.clangArguments;
    setup.preprocessingRecord = true;
    setup.overlays = m_options.overlays;
    m_parsed = Clang::parse(setup);
    failOnFatal(m_parsed.unit.get());

    Declarations d;
    d.headerComments = m_options.headerComments;
    m_records = std::make_unique<Records>(m_filter);
    m_records->collect(m_parsed.root());

    Constants constants(m_filter);
    constants.collect(m_parsed.unit.get());
    {
        // The second unit: the same headers once, then one variable per
        // candidate macro.
        Clang::ParseSetup evaluation;
        evaluation.fileName = "declgen_constants.c";
        evaluation.source = setup.source + constants.evaluationSource();
        evaluation.arguments = m_options.clangArguments;
        evaluation.arguments.push_back("-ferror-limit=0");
        evaluation.overlays = m_options.overlays;
        const Clang::Parsed parsed = Clang::parse(evaluation);
        failOnFatal(parsed.unit.get());
        constants.evaluate(parsed.unit.get());
    }

    Functions functions(m_filter, m_options.imports, *m_records);
    functions.collect(m_parsed.root());
    functions.finish(d);
    m_records->finish(d);
    constants.finish(d);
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

void assignNames(Declarations& d) {
    VbaNames::Registry registry;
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
    std::set<std::string> cNames;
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
        // VBA refuses a parameter named like its own procedure.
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

    std::sort(d.constants.begin(), d.constants.end(),
              [&](const VbaConstant& a, const VbaConstant& b) { return byName(a.name, b.name); });
    for (VbaConstant& c : d.constants)
        c.name = registry.claim(c.name);
}

std::string render(const Declarations& d) {
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    for (const std::string& c : d.headerComments)
        line("' " + c);
    if (!d.packedLeftOut.empty()) {
        std::vector<std::string> packed = d.packedLeftOut;
        std::sort(packed.begin(), packed.end());
        line("' Structures left out because VBA cannot give their packing (" + std::to_string(packed.size()) +
             "):");
        std::string text = "'  ";
        for (const std::string& p : packed) {
            if (text.size() + p.size() > 110) {
                line(text);
                text = "'  ";
            }
            text += " " + p;
        }
        line(text);
    }
    line("");
    for (const VbaRecord& r : d.records) {
        line("Type " + r.name);
        for (const VbaMember& m : r.members) {
            std::string text = "\t" + m.name;
            if (m.count > 0)
                text += "(0 To " + std::to_string(m.count - 1) + ")";
            text += " As " + d.typeName(m.type);
            line(text);
        }
        line("End Type");
        line("");
    }
    for (const VbaFunction& f : d.functions)
        line(declareLine(d, f));
    line("");
    for (const VbaConstant& c : d.constants)
        line("Public Const " + c.name + " As " + c.type + " = " + c.value);
    return out;
}
