#pragma once

#include "Declarations.h"
#include "ImportLibrary.h"
#include "Records.h"
#include "SourceFilter.h"

#include <clang-c/Index.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The functions of the headers that an import library makes callable, with
// their parameters mapped. The names are made unique later.
class Functions {
public:
    Functions(const SourceFilter& filter, const ImportTable& imports, Records& records);

    void collect(CXCursor root);
    void finish(Declarations& out);

private:
    void add(CXCursor function);

    const SourceFilter& m_filter;
    const ImportTable& m_imports;
    Records& m_records;
    std::map<std::string, CXCursor> m_found; // by C name, the first declaration
    // Functions that some declaration defines in the header (inline, a body):
    // the headers' own code, even where an import library lists the name.
    std::set<std::string> m_inline;
    std::map<std::string, std::vector<std::string>> m_leftOut;
};
