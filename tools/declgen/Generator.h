#pragma once

#include "Clang.h"
#include "Declarations.h"
#include "ImportLibrary.h"
#include "Records.h"
#include "SourceFilter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct GeneratorOptions {
    std::vector<std::string> includes;       // what follows #include: <windows.h>, "/path/fixture.h"
    std::vector<std::string> clangArguments; // target, include folders, defines
    std::vector<std::string> sourceRoots;    // declarations count only from files under these
    ImportTable imports;
    std::map<std::string, std::string> overlays; // corrected headers, by full path
    std::vector<std::string> headerComments;     // the sources and their versions
};

// Parses the headers, collects what a VBA program can declare, makes the
// names unique. The parsed unit stays available for questions afterwards.
class Generator {
public:
    explicit Generator(GeneratorOptions options);
    ~Generator();

    Declarations run();

    CXTranslationUnit unit() const { return m_parsed.unit.get(); }
    // The C type of a declared record, by its key.
    CXType recordType(const std::string& key) const;

private:
    GeneratorOptions m_options;
    SourceFilter m_filter;
    Clang::Parsed m_parsed;
    std::unique_ptr<Records> m_records;
};

// Gives every declaration its final name: unique without regard to case
// across the file, never a keyword, and the one the converter's reader will
// find in the line. Types first, then functions, then constants, each in
// name order, so the earlier one keeps its name.
void assignNames(Declarations& d);

// The file's text, lines ending in CR LF.
std::string render(const Declarations& d);

// One line of a function.
std::string declareLine(const Declarations& d, const VbaFunction& f);
