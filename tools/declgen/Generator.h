#pragma once

#include "Clang.h"
#include "Declarations.h"
#include "ImportLibrary.h"
#include "Records.h"
#include "SourceFilter.h"
#include "TypeMap.h"
#include "VbaNames.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct GeneratorOptions {
    std::vector<std::string> includes;       // what follows #include: <windows.h>, "/path/fixture.h"
    std::vector<std::string> clangArguments; // target, include folders, defines
    std::vector<std::string> sourceRoots;    // declarations count only from files under these
    ImportTable imports;
    std::map<std::string, std::string> overlays; // corrected headers, by full path
    bool x86 = false;                            // the 32-bit build: i686 target and libraries
};

// Integer typedef names and their sizes in one build.
using TypedefSizes = std::map<std::string, long long>;

// Parses the headers for one build and collects what a VBA program can
// declare there. The parsed unit stays available for questions afterwards.
class Generator {
public:
    explicit Generator(GeneratorOptions options);
    ~Generator();

    // Parses the headers (and evaluates the constants' candidates).
    void parse();
    // The sizes of the integer typedefs, for the other build's decisions.
    TypedefSizes typedefSizes() const;
    // What this build declares, unnamed; other: the other build's sizes,
    // which tell the pointer-sized integers (else their names do).
    Declarations build(const TypedefSizes* other);
    // parse, build and name, for a run of one build alone.
    Declarations run();

    bool x86() const { return m_options.x86; }

    CXTranslationUnit unit() const { return m_parsed.unit.get(); }
    // The C type of a declared record, by its key.
    CXType recordType(const std::string& key) const;

private:
    GeneratorOptions m_options;
    SourceFilter m_filter;
    Clang::Parsed m_parsed;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<class Constants> m_constants;
    TypeMap::Target m_target;
};

// A parameter named like its procedure, which VBA refuses, gets an
// underscore.
void renameClashingParameters(VbaFunction& f);

// Gives every declaration its final name: unique without regard to case
// across the file, never a keyword, and the one the converter's reader will
// find in the line. Types first, then functions, then constants, each in
// name order, so the earlier one keeps its name.
void assignNames(Declarations& d);
// The same for declarations that come after others: the registry holds the
// names taken, pairNames the C names of the functions already named (for
// the A/W pairs).
void assignNames(Declarations& d, VbaNames::Registry& registry, const std::set<std::string>& pairNames);

// The file's text for one build, lines ending in CR LF.
std::string render(const Declarations& d);

// VBA refuses a line over 1,023 characters and a statement of more than 24
// continuations.
constexpr std::size_t MaxLine = 1023;
constexpr std::size_t MaxContinuations = 24;

// The lines of a Type.
std::vector<std::string> typeLines(const Declarations& d, const VbaRecord& r);
// The lines of a constant: one, or a long string joined with continuations;
// none when even those cannot hold it.
std::vector<std::string> constantLines(const VbaConstant& c);
// A comment's lines naming structures left out, after a title.
std::vector<std::string> packedComment(const std::string& title, std::vector<std::string> names);

// One line of a function.
std::string declareLine(const Declarations& d, const VbaFunction& f);
