#pragma once

#include "Generator.h"
#include "TwoBuilds.h"

#include <string>
#include <vector>

// A run over the installed Windows headers and import libraries for one
// build: the headers, the newest release they know, the corrected headers.
// resourceDir may be empty; x86 reads them for 32-bit Windows (libDir then
// holds the i686 import libraries).
GeneratorOptions windowsOptions(const std::string& includeDir, const std::string& libDir,
                                const std::string& resourceDir, bool x86 = false);

// What the file's header comment says besides its rules.
struct HeaderFacts {
    std::string includeDir;           // the release the headers were read for
    std::vector<std::string> sources; // "mingw-w64-x86-64-dev 10.0.0-3"
    std::string parser;               // the parser's version
};

// The whole header comment of the file, built here only: what it is for,
// what it was made from, how it decides, what each build holds.
std::vector<std::string> headerComment(const HeaderFacts& facts, const TwoBuilds& builds);

// Its first line, by which a reader knows the file.
extern const char* const HeaderFirstLine;

// The lines of the header comment that say how the file decides: which DLL,
// which headers were corrected.
std::vector<std::string> ruleComments();
