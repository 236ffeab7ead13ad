#pragma once

#include "Generator.h"

#include <string>
#include <vector>

// A run over the installed Windows headers and import libraries: the
// headers, the newest release they know, the corrected headers, and the first
// lines of the file's header comment (what was read for which release, how
// the file decides). resourceDir may be empty.
GeneratorOptions windowsOptions(const std::string& includeDir, const std::string& libDir,
                                const std::string& resourceDir);

// The lines of the header comment that say how the file decides: which DLL,
// which headers were corrected.
std::vector<std::string> ruleComments();
