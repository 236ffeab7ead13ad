#include "Functions.h"

#include "Clang.h"
#include "TypeMap.h"
#include "VbaNames.h"

Functions::Functions(const SourceFilter& filter, const ImportTable& imports, Records& records)
    : m_filter(filter), m_imports(imports), m_records(records) {}

void Functions::collect(CXCursor root) {
    Clang::children(root, [this](CXCursor c) {
        if (clang_getCursorKind(c) != CXCursor_FunctionDecl)
            return true;
        const std::string name = Clang::spelling(c);
        if (name.empty() || name[0] == '_' || m_found.count(name) || !m_filter.accepts(Clang::fileOf(c)))
            return true;
        m_found.emplace(name, c);
        return true;
    });
}

void Functions::finish(Declarations& out) {
    const TypeMap::RecordLookup declared = [this](CXType r) {
        return m_records.keyOf(r);
    };
    for (const auto& [cName, cursor] : m_found) {
        const auto imported = m_imports.find(cName);
        const ImportEntry* entry =
            imported == m_imports.end() ? nullptr : ImportLibrary::choose(imported->second);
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
        for (int i = 0; i < count && ok; ++i) {
            const CXCursor parameter = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
            const TypeMap::Mapped m =
                TypeMap::map(clang_getCursorType(parameter), TypeMap::Use::Parameter, declared);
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
