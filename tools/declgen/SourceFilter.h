#pragma once

#include <string>
#include <vector>

// Which header files count: those under the given folders, except the C
// run-time's own headers, whose constants and functions belong to C, not to
// the Windows API.
class SourceFilter {
public:
    explicit SourceFilter(std::vector<std::string> roots);
    bool accepts(const std::string& file) const;

private:
    std::vector<std::string> m_roots;
};
