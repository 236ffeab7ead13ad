#pragma once

#include "Declarations.h"
#include "Generator.h"

#include <memory>
#include <string>
#include <vector>

// The declarations of 64-bit and 32-bit Office, named alike, and the order in
// which the one file holds them: each declaration is plain where both builds
// write it the same, a #If Win64 group where they differ or only one has it.
struct TwoBuilds {
    Declarations x64, x86;
    // The file's order, by key: a record's USR, a function's or constant's
    // C name; each present in either build or both.
    std::vector<std::string> records, functions, constants;
    // String constants that even continuations cannot fit in VBA's lines.
    std::vector<std::string> tooLong;
    std::vector<std::string> headerComments;
};

// Both generators, kept for questions about the C types afterwards.
struct BothRuns {
    std::unique_ptr<Generator> x64, x86;
    TwoBuilds builds;
};

// Parses and collects both builds (side by side, one thread each), each
// told the other's integer sizes, then merges them.
BothRuns generateBoth(GeneratorOptions x64, GeneratorOptions x86);

// Calls a function that one build exports under another name by that name
// (the macros of the other build's headers), names the union of both builds
// and leaves out the constants no line can hold.
void mergeBuilds(TwoBuilds& b);

// The file: header comment, Types, Declares, constants; CR LF lines.
std::string renderBoth(const TwoBuilds& b);

// The plain declarations and one branch of each group: what one build's VBA
// compiles of the file (#If Win64 taken as win64 says).
std::vector<std::string> viewOf(const std::vector<std::string>& fileLines, bool win64);
