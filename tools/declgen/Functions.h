#pragma once

#include "Declarations.h"
#include "ImportLibrary.h"
#include "Records.h"
#include "SourceFilter.h"
#include "TypeMap.h"

#include <clang-c/Index.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The functions of the headers that an import library makes callable, with
// their parameters mapped. The names are made unique later.
class Functions {
public:
    Functions(const SourceFilter& filter, const ImportTable& imports, Records& records,
              const TypeMap::Target& target);

    void collect(CXCursor root);
    void finish(Declarations& out);

    // The bytes a 32-bit Declare's arguments take on the stack.
    static int stackBytes(const VbaFunction& f);

private:
    // The import entry of a function found in the headers, or nullptr with
    // the reason it is left out.
    const ImportEntry* exported(const std::string& cName, CXCursor cursor, std::string& why) const;
    // The function's declaration; false with the reason it cannot be one.
    bool declare(const std::string& cName, CXCursor cursor, const ImportEntry& entry, VbaFunction& f,
                 std::string& why);
    bool addParameters(CXCursor cursor, VbaFunction& f);
    // A structure passed by value on 32-bit, as the ByVal parameters that
    // put the same bytes on the stack.
    bool expand(CXType record, const std::string& name, std::vector<VbaParameter>& out);

    const SourceFilter& m_filter;
    const ImportTable& m_imports;
    Records& m_records;
    TypeMap::Target m_target;
    std::map<std::string, CXCursor> m_found; // by C name, the first declaration
    // Functions that some declaration defines in the header (inline, a body):
    // the headers' own code, even where an import library lists the name.
    std::set<std::string> m_inline;
    std::map<std::string, std::vector<std::string>> m_leftOut;
    std::set<std::string> m_unresolved; // declarations with a type clang could not resolve
};
