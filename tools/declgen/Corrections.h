#pragma once

#include <map>
#include <string>
#include <vector>

// Places where mingw-w64's headers differ from the documented Windows
// definitions. Each is corrected in a copy of the header that the parser
// reads in place of the file, so that every user of a corrected type (a
// structure holding it, a parameter, the layout check) sees the documented
// definition.
struct Correction {
    const char* header;    // under the include folder
    const char* summary;   // one line for the file's header comment
    const char* written;   // as the header has it; runs of white space match any white space
    const char* corrected; // the documented definition
};

const std::vector<Correction>& corrections();

// The corrected texts of the headers concerned, by full path. Throws when a
// correction's text is not found exactly once: the headers have changed and
// the correction must be looked at again.
std::map<std::string, std::string> correctedHeaders(const std::string& includeDir,
                                                    const std::vector<Correction>& list);

// Replaces the one place in text that matches written, white space aside;
// false when there is none or more than one.
bool replaceOnce(std::string& text, const std::string& written, const std::string& corrected);
