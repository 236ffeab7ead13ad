#pragma once

#include "Generator.h"
#include "TwoBuilds.h"

#include <memory>
#include <string>
#include <vector>

namespace DeclgenTest {

// One run of the generator over a fixture header (or the real headers) and
// what it produced.
struct GeneratorRun {
    std::unique_ptr<Generator> owned;
    const Generator* generator = nullptr;
    Declarations declarations;
    std::string text;
    std::vector<std::string> lines; // without their CR LF

    bool hasLine(const std::string& line) const;
    // The line that begins with the given text, or empty.
    std::string lineStartingWith(const std::string& start) const;
};

// Parses a header of tests/declgen/data; the functions named in imports are
// exported by "fixture.dll".
GeneratorRun runFixture(const std::string& header, const std::vector<std::string>& imports);

// Both builds of a run and the merged file, with what each build's VBA
// compiles of it.
struct BothRun {
    BothRuns runs;
    std::string text;
    std::vector<std::string> lines, view64, view86;
};

// An export of a fixture's 32-bit library: its C name and its @N; -1 for a
// __cdecl export.
struct Export86 {
    std::string name;
    int stackBytes = -1;
};

// Parses a header of tests/declgen/data for both builds: the functions named
// are exported by "fixture.dll" on each.
BothRun runBothFixture(const std::string& header, const std::vector<std::string>& imports64,
                       const std::vector<Export86>& imports86);

// The Windows headers with the real import libraries, both builds, as the
// shipped file is made; once per process.
const BothRun& windowsBoth();

// The 64-bit build of it: its declarations, the merged file's text.
const GeneratorRun& windowsRun();

// Every difference between the layout VBA gives the types of one build's
// view of a file (computed from the member lines alone, with that build's
// alignment: natural on 64-bit, at most 4 on 32-bit) and the layout
// libclang gives their C records on that build: member offsets and size.
std::vector<std::string> layoutDifferences(const std::vector<std::string>& viewLines, const Declarations& d,
                                           const Generator& generator, bool x86);
std::vector<std::string> layoutDifferences(const GeneratorRun& run);

// Padding members of a view's Types that the build's own layout would not
// need: the next member (or the end) would sit where it does without them.
std::vector<std::string> needlessPadding(const std::vector<std::string>& viewLines, bool x86);

} // namespace DeclgenTest
