#pragma once

#include <set>
#include <string>

// Names as VBA accepts them.
namespace VbaNames {

// Reserved words and the names of the statements that VBA parses specially;
// none of them may name a declaration, parameter or member.
bool isKeyword(const std::string& name);

std::string upper(const std::string& name);

// Hands out names that are unique without regard to case: a clash with a
// keyword or with a name given earlier gets underscores until it is free.
class Registry {
public:
    Registry();
    std::string claim(const std::string& wanted);
    bool taken(const std::string& name) const;

private:
    std::set<std::string> m_used; // upper case
};

// A parameter or member name that VBA can take: no leading underscore, no
// keyword, and never ending in "Function" or "Sub", because the reader of the
// file takes the word after the first "Function " or "Sub " of a line as the
// declared name.
std::string local(const std::string& cName, const std::string& fallback);

// The name the converter's reader will take from a Declare line.
std::string readerName(const std::string& line);

} // namespace VbaNames
