#include "Functions.h"

#include "Clang.h"
#include "Helpers.h"
#include "TypeMap.h"
#include "VbaNames.h"

#include <vector>

Functions::Functions(const SourceFilter& filter, const ImportTable& imports, Records& records)
    : m_filter(filter), m_imports(imports), m_records(records) {}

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
    const TypeMap::RecordLookup declared = [this](CXType r) {
        return m_records.keyOf(r);
    };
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
        if (suppliedByTheProgram(cName)) {
            m_leftOut["function: supplied by the program, not by a DLL"].push_back(cName);
            continue;
        }
        if (m_inline.count(cName)) {
            m_leftOut["function: defined in the header (inline)"].push_back(cName);
            continue;
        }
        const auto imported = m_imports.find(cName);
        const ImportEntry* entry =
            imported == m_imports.end()
                ? nullptr
                : ImportLibrary::chooseDocumented(imported->second, importMacro(cursor),
                                                  fileName(Clang::fileOf(cursor)));
        if (!entry) {
            bool runtime = imported != m_imports.end();
            m_leftOut[runtime ? "function: only in the C run-time or an API set"
                              : "function: in no import library"]
                .push_back(cName);
            continue;
        }
        const CXType type = clang_getCursorType(cursor);
        if (type.kind == CXType_FunctionNoProto) {
            m_leftOut["function: no prototype"].push_back(cName);
            continue;
        }
        if (clang_isFunctionTypeVariadic(type)) {
            m_leftOut["function: variadic"].push_back(cName);
            continue;
        }
        VbaFunction f;
        f.cName = cName;
        f.lib = ImportLibrary::libName(entry->dll);
        f.exportName = entry->exportName;
        const TypeMap::Mapped result =
            TypeMap::map(clang_getResultType(type), TypeMap::Use::Result, declared);
        if (!result.valid) {
            m_leftOut["function: result type"].push_back(cName);
            continue;
        }
        if (!result.sub)
            f.result = VbaTypeRef{result.type, result.recordKey};
        bool ok = true;
        VbaNames::Registry names;
        const int count = clang_Cursor_getNumArguments(cursor);
        std::vector<std::string> cNames;
        for (int i = 0; i < count; ++i)
            cNames.push_back(Clang::spelling(clang_Cursor_getArgument(cursor, static_cast<unsigned>(i))));
        for (int i = 0; i < count && ok; ++i) {
            const CXCursor parameter = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
            TypeMap::ParameterFacts facts;
            facts.name = cNames[static_cast<std::size_t>(i)];
            facts.sizeBeside =
                (i > 0 && TypeMap::namesASize(cNames[static_cast<std::size_t>(i - 1)])) ||
                (i + 1 < count && TypeMap::namesASize(cNames[static_cast<std::size_t>(i + 1)]));
            const TypeMap::Mapped m =
                TypeMap::map(clang_getCursorType(parameter), TypeMap::Use::Parameter, declared, facts);
            if (!m.valid) {
                ok = false;
                break;
            }
            VbaParameter p;
            p.name = names.claim(VbaNames::local(Clang::spelling(parameter), "p" + std::to_string(i + 1)));
            p.byVal = m.byVal;
            p.type = VbaTypeRef{m.type, m.recordKey};
            f.parameters.push_back(p);
        }
        if (!ok) {
            m_leftOut["function: parameter type"].push_back(cName);
            continue;
        }
        out.functions.push_back(f);
    }
    for (auto& [why, names] : m_leftOut)
        for (const std::string& n : names)
            out.leftOut[why].push_back(n);
}
