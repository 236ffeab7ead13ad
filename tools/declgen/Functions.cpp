#include "Functions.h"

#include "Clang.h"
#include "Helpers.h"
#include "TypeMap.h"
#include "VbaNames.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

Functions::Functions(const SourceFilter& filter, const ImportTable& imports, Records& records,
                     const TypeMap::Target& target)
    : m_filter(filter), m_imports(imports), m_records(records), m_target(target) {}

void Functions::collect(CXCursor root) {
    Clang::children(root, [this](CXCursor c) {
        if (clang_getCursorKind(c) != CXCursor_FunctionDecl)
            return true;
        const std::string name = Clang::spelling(c);
        if (name.empty() || name[0] == '_' || !m_filter.accepts(Clang::fileOf(c)))
            return true;
        if (clang_isCursorDefinition(c) || clang_Cursor_isFunctionInlined(c))
            m_inline.insert(name);
        m_found.emplace(name, c);
        return true;
    });
}

namespace {

// The import macro written before the declaration's name (WINBASEAPI,
// WINADVAPI...), or empty. libclang's extent of a declaration begins after
// an attribute that a macro gives, so the tokens are read from a few lines
// before it, back to the end of the previous declaration.
std::string importMacro(CXCursor function) {
    const CXTranslationUnit unit = clang_Cursor_getTranslationUnit(function);
    const CXSourceRange extent = clang_getCursorExtent(function);
    CXFile file = nullptr;
    unsigned line = 0;
    clang_getExpansionLocation(clang_getRangeStart(extent), &file, &line, nullptr, nullptr);
    if (!file)
        return std::string();
    CXFile endFile = nullptr;
    unsigned endOffset = 0, startOffset = 0;
    clang_getExpansionLocation(clang_getRangeEnd(extent), &endFile, nullptr, nullptr, &endOffset);
    clang_getExpansionLocation(clang_getRangeStart(extent), nullptr, nullptr, nullptr, &startOffset);
    if (endFile != file || endOffset < startOffset)
        return std::string();
    const CXSourceLocation from = clang_getLocation(unit, file, line > 4 ? line - 4 : 1, 1);
    const CXSourceLocation to = clang_getLocationForOffset(unit, file, endOffset);
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getRange(from, to), &tokens, &count);
    std::vector<std::string> spelled;
    unsigned startIndex = count;
    for (unsigned i = 0; i < count; ++i) {
        unsigned offset = 0;
        clang_getExpansionLocation(clang_getTokenLocation(unit, tokens[i]), nullptr, nullptr, nullptr,
                                   &offset);
        if (offset >= startOffset && startIndex == count)
            startIndex = i;
        spelled.push_back(Clang::text(clang_getTokenSpelling(unit, tokens[i])));
    }
    clang_disposeTokens(unit, tokens, count);
    // Forward through the declaration to its parameter list, then back from
    // its start to whatever ended the text before it.
    for (unsigned i = startIndex; i < spelled.size() && spelled[i] != "("; ++i)
        if (!ImportLibrary::dllOfImportMacro(spelled[i]).empty())
            return spelled[i];
    for (unsigned i = startIndex; i-- > 0;) {
        const std::string& t = spelled[i];
        if (t == ";" || t == "}" || t == "{" || t == ")" || t == "#")
            break;
        if (!ImportLibrary::dllOfImportMacro(t).empty())
            return t;
    }
    return std::string();
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void Functions::finish(Declarations& out) {
    std::set<std::string> byHand;
    for (const Helper& h : helpers()) {
        byHand.insert(h.name);
        if (helperIsExported(h, m_imports))
            out.functions.push_back(helperFunction(h));
        else
            m_leftOut["function: declared by hand, but no import library exports it"].push_back(h.name);
    }
    for (const auto& [cName, cursor] : m_found) {
        if (byHand.count(cName))
            continue;
        std::string why;
        VbaFunction f;
        const ImportEntry* entry = exported(cName, cursor, why);
        if (entry && declare(cName, cursor, *entry, f, why))
            out.functions.push_back(f);
        else
            m_leftOut[why].push_back(cName);
    }
    for (auto& [why, names] : m_leftOut)
        for (const std::string& n : names)
            out.leftOut[why].push_back(n);
    if (!m_unresolved.empty()) {
        std::string message = "C types that the headers never declare (give them in the corrections):";
        for (const std::string& u : m_unresolved)
            message += "\n  " + u;
        throw std::runtime_error(message);
    }
}

const ImportEntry* Functions::exported(const std::string& cName, CXCursor cursor, std::string& why) const {
    if (suppliedByTheProgram(cName)) {
        why = "function: supplied by the program, not by a DLL";
        return nullptr;
    }
    if (m_inline.count(cName)) {
        why = "function: defined in the header (inline)";
        return nullptr;
    }
    const auto imported = m_imports.find(cName);
    const ImportEntry* entry = imported == m_imports.end()
                                   ? nullptr
                                   : ImportLibrary::chooseDocumented(imported->second, importMacro(cursor),
                                                                     fileName(Clang::fileOf(cursor)));
    if (!entry)
        why = imported != m_imports.end() ? "function: only in the C run-time or an API set"
                                          : "function: in no import library";
    return entry;
}

bool Functions::declare(const std::string& cName, CXCursor cursor, const ImportEntry& entry, VbaFunction& f,
                        std::string& why) {
    const CXType type = clang_getCursorType(cursor);
    if (type.kind == CXType_FunctionNoProto) {
        why = "function: no prototype";
        return false;
    }
    if (clang_isFunctionTypeVariadic(type)) {
        why = "function: variadic";
        return false;
    }
    // 32-bit Declare calls __stdcall only; the import library's decoration
    // (_name@N) says which convention the DLL's function has.
    if (m_target.x86 &&
        (clang_getFunctionTypeCallingConv(type) != CXCallingConv_X86StdCall || entry.stackBytes < 0)) {
        why = "function: __cdecl on 32-bit Windows";
        return false;
    }
    // A type name the headers never declare leaves the declaration invalid
    // and clang guesses int: a guess would be a wrong declaration.
    if (clang_isInvalidDeclaration(cursor)) {
        for (int i = 0; i < clang_Cursor_getNumArguments(cursor); ++i) {
            const CXCursor p = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
            if (clang_isInvalidDeclaration(p))
                m_unresolved.insert(cName + ": " + Clang::spelling(p) + " (" + Clang::fileOf(cursor) + ")");
        }
        m_unresolved.insert(cName + " (" + Clang::fileOf(cursor) + ")");
        why = "function: a type the headers never declare";
        return false;
    }
    f.cName = cName;
    f.lib = ImportLibrary::libName(entry.dll);
    f.exportName = entry.exportName;
    const TypeMap::Mapped result = TypeMap::map(
        clang_getResultType(type), TypeMap::Use::Result, [this](CXType r) { return m_records.keyOf(r); }, {},
        m_target);
    if (!result.valid) {
        why = "function: result type";
        return false;
    }
    if (!result.sub)
        f.result = VbaTypeRef{result.type, result.recordKey};
    if (!addParameters(cursor, f)) {
        why = "function: parameter type";
        return false;
    }
    if (m_target.x86 && stackBytes(f) != entry.stackBytes) {
        why = "function: its 32-bit arguments do not take the bytes its export says";
        return false;
    }
    return true;
}

bool Functions::addParameters(CXCursor cursor, VbaFunction& f) {
    const TypeMap::RecordLookup declared = [this](CXType r) {
        return m_records.keyOf(r);
    };
    VbaNames::Registry names;
    const int count = clang_Cursor_getNumArguments(cursor);
    std::vector<std::string> cNames;
    for (int i = 0; i < count; ++i)
        cNames.push_back(Clang::spelling(clang_Cursor_getArgument(cursor, static_cast<unsigned>(i))));
    for (int i = 0; i < count; ++i) {
        const CXCursor parameter = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
        const auto at = static_cast<std::size_t>(i);
        TypeMap::ParameterFacts facts;
        facts.name = cNames[at];
        facts.sizeBeside = (i > 0 && TypeMap::namesASize(cNames[at - 1])) ||
                           (i + 1 < count && TypeMap::namesASize(cNames[at + 1]));
        const CXType type = clang_getCursorType(parameter);
        const TypeMap::Mapped m = TypeMap::map(type, TypeMap::Use::Parameter, declared, facts, m_target);
        if (!m.valid)
            return false;
        const std::string local = VbaNames::local(cNames[at], "p" + std::to_string(i + 1));
        if (m.expand) {
            std::vector<VbaParameter> members;
            if (!expand(type, local, members))
                return false;
            for (VbaParameter& p : members) {
                p.name = names.claim(p.name);
                f.parameters.push_back(p);
            }
            continue;
        }
        VbaParameter p;
        p.name = names.claim(local);
        p.byVal = m.byVal;
        p.type = VbaTypeRef{m.type, m.recordKey};
        f.parameters.push_back(p);
    }
    return true;
}

namespace {

// One scalar of a structure: where it is and how VBA writes it.
struct Leaf {
    long long offset = 0, size = 0;
    std::string type, name;
};

bool leaves(CXType record, long long base, const std::string& prefix, const TypeMap::Target& target,
            std::vector<Leaf>& out) {
    bool ok = true;
    struct Visit {
        long long base;
        const std::string& prefix;
        const TypeMap::Target& target;
        std::vector<Leaf>& out;
        bool& ok;
    } visit{base, prefix, target, out, ok};
    clang_Type_visitFields(
        clang_getCanonicalType(record),
        [](CXCursor f, CXClientData data) {
            Visit& v = *static_cast<Visit*>(data);
            const CXType ft = clang_getCursorType(f);
            const CXType fc = clang_getCanonicalType(ft);
            const long long offset = v.base + clang_Cursor_getOffsetOfField(f) / 8;
            const std::string name = v.prefix + Clang::spelling(f);
            // A union, a bit field or an array is only bytes here: the
            // integers that cover it are what the stack receives, named
            // after it.
            if (clang_Cursor_isBitField(f))
                return CXVisit_Continue;
            if (fc.kind == CXType_ConstantArray ||
                (fc.kind == CXType_Record &&
                 clang_getCursorKind(clang_getTypeDeclaration(fc)) == CXCursor_UnionDecl)) {
                v.out.push_back({offset, clang_Type_getSizeOf(fc), std::string(),
                                 Clang::spelling(f).empty() ? v.prefix + "u" : name});
                return CXVisit_Continue;
            }
            if (fc.kind != CXType_Record) {
                const TypeMap::Mapped m = TypeMap::map(
                    ft, TypeMap::Use::Member, [](CXType) { return std::string(); }, {}, v.target);
                if (!m.valid || m.type.empty()) {
                    v.ok = false;
                    return CXVisit_Break;
                }
                v.out.push_back({offset, TypeMap::scalarSize(m.type, true),
                                 m.type == "String" ? std::string("LongPtr") : m.type, name});
                return CXVisit_Continue;
            }
            if (TypeMap::isCurrencyRecord(fc)) {
                v.out.push_back({offset, 8, "Currency", name});
                return CXVisit_Continue;
            }
            if (!leaves(fc, offset, Clang::spelling(f).empty() ? v.prefix : name + "_", v.target, v.out))
                v.ok = false;
            return v.ok ? CXVisit_Continue : CXVisit_Break;
        },
        &visit);
    return ok;
}

} // namespace

bool Functions::expand(CXType record, const std::string& name, std::vector<VbaParameter>& out) {
    const long long size = clang_Type_getSizeOf(clang_getCanonicalType(record));
    std::vector<Leaf> found;
    if (size <= 0 || !leaves(record, 0, std::string(), m_target, found))
        return false;
    // C copies the structure's bytes onto the stack in 4-byte slots. A
    // member that fills one slot (or two, a Double) is its own parameter;
    // a slot shared by smaller members, or holding a union or an array,
    // goes as the Long of its bytes.
    const long long slots = (size + 3) / 4;
    for (long long slot = 0; slot < slots;) {
        const long long at = slot * 4;
        const auto leaf =
            std::find_if(found.begin(), found.end(), [&](const Leaf& l) { return l.offset == at; });
        VbaParameter p;
        p.byVal = true;
        if (leaf != found.end() && !leaf->type.empty() && (leaf->size == 4 || leaf->size == 8) &&
            at + leaf->size <= size) {
            p.type.builtin = leaf->type;
            p.name = name + "_" + leaf->name;
            slot += leaf->size / 4;
        } else {
            // The slot is named after what it begins, or the bytes of what
            // it lies in (an array's, a union's), or it is padding.
            const auto within = std::find_if(found.begin(), found.end(), [&](const Leaf& l) {
                return l.offset < at && at < l.offset + l.size;
            });
            p.type.builtin = "Long";
            if (slots == 1)
                p.name = name;
            else if (leaf != found.end())
                p.name = name + "_" + leaf->name;
            else if (within != found.end())
                p.name = name + "_" + within->name + "_" + std::to_string(at - within->offset);
            else
                p.name = name + "_Padding" + std::to_string(at);
            ++slot;
        }
        out.push_back(p);
    }
    if (out.size() == 1)
        out.front().name = name;
    return true;
}

int Functions::stackBytes(const VbaFunction& f) {
    int bytes = 0;
    for (const VbaParameter& p : f.parameters) {
        const std::string& t = p.type.builtin;
        if (!p.byVal)
            bytes += 4;
        else if (t == "Variant")
            bytes += 16;
        else if (t == "Double" || t == "Currency" || t == "LongLong")
            bytes += 8;
        else
            bytes += 4;
    }
    return bytes;
}
