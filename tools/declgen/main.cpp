// declgen: writes the declaration file that ships with Vorquel, from the
// Windows headers and import libraries of the cross toolchains for 64-bit
// and 32-bit Windows, parsed with libclang.

#include "TwoBuilds.h"
#include "WindowsOptions.h"

#include <clang-c/Index.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

struct Arguments {
    std::string out, includeDir, libDir, x86LibDir, resourceDir, report;
    std::vector<std::string> sources;
};

void usage() {
    std::cerr << "usage: declgen --out FILE --include-dir DIR --lib-dir DIR --x86-lib-dir DIR "
                 "[--resource-dir DIR] [--source TEXT]... [--report FILE]\n";
}

// Throws std::invalid_argument for an unknown or incomplete argument.
Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--out")
            a.out = value();
        else if (arg == "--include-dir")
            a.includeDir = value();
        else if (arg == "--lib-dir")
            a.libDir = value();
        else if (arg == "--x86-lib-dir")
            a.x86LibDir = value();
        else if (arg == "--resource-dir")
            a.resourceDir = value();
        else if (arg == "--source")
            a.sources.push_back(value());
        else if (arg == "--report")
            a.report = value();
        else
            throw std::invalid_argument("unknown argument " + arg);
    }
    if (a.out.empty() || a.includeDir.empty() || a.libDir.empty() || a.x86LibDir.empty())
        throw std::invalid_argument("--out, --include-dir, --lib-dir and --x86-lib-dir are needed");
    return a;
}

// Written under a temporary name and renamed, so that a failed run never
// leaves half a file that the build takes as up to date.
void writeFile(const std::string& out, const std::string& text) {
    const std::string temporary = out + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temporary + " to " + out);
}

void writeReport(const std::string& path, const TwoBuilds& b) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const auto& [build, d] : {std::pair<const char*, const Declarations*>{"64-bit", &b.x64},
                                   std::pair<const char*, const Declarations*>{"32-bit", &b.x86}})
        for (const auto& [why, names] : d->leftOut) {
            file << build << " " << why << ": " << names.size() << "\n";
            for (const std::string& n : names)
                file << "  " << n << "\n";
        }
}

void generate(const Arguments& a) {
    BothRuns runs = generateBoth(windowsOptions(a.includeDir, a.libDir, a.resourceDir, false),
                                 windowsOptions(a.includeDir, a.x86LibDir, a.resourceDir, true));
    HeaderFacts facts{a.includeDir, a.sources, Clang::text(clang_getClangVersion())};
    runs.builds.headerComments = headerComment(facts, runs.builds);
    writeFile(a.out, renderBoth(runs.builds));
    if (!a.report.empty())
        writeReport(a.report, runs.builds);
    const auto counts = [](const Declarations& d) {
        return std::to_string(d.records.size()) + " types, " + std::to_string(d.functions.size()) +
               " functions, " + std::to_string(d.constants.size()) + " constants";
    };
    std::cout << "declgen: 64-bit " << counts(runs.builds.x64) << "; 32-bit " << counts(runs.builds.x86)
              << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "declgen: " << e.what() << "\n";
        usage();
        return 2;
    }
    try {
        generate(arguments);
    } catch (const std::exception& e) {
        std::cerr << "declgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
