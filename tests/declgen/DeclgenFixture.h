#pragma once

#include "Generator.h"

#include <memory>
#include <string>
#include <vector>

namespace DeclgenTest {

// One run of the generator over a fixture header (or the real headers) and
// what it produced.
struct GeneratorRun {
    std::unique_ptr<Generator> generator;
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

// Parses the Windows headers with the real import libraries, once per process.
const GeneratorRun& windowsRun();

// Every difference between the layout VBA gives the file's types (computed
// from the member lines alone, with 64-bit Office's natural alignment) and
// the layout libclang gives their C records: member offsets and total size.
std::vector<std::string> layoutDifferences(const GeneratorRun& run);

} // namespace DeclgenTest
