// declgen: writes the declaration file that ships with Vorquel, from the
// Windows headers and import libraries of a cross toolchain, parsed with
// libclang.

#include "Generator.h"
#include "WindowsOptions.h"

#include <clang-c/Index.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

void usage() {
    std::cerr << "usage: declgen --out FILE --include-dir DIR --lib-dir DIR [--resource-dir DIR] "
                 "[--source TEXT]... [--report FILE]\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string out, includeDir, libDir, resourceDir, report;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--out")
                out = value();
            else if (arg == "--include-dir")
                includeDir = value();
            else if (arg == "--lib-dir")
                libDir = value();
            else if (arg == "--resource-dir")
                resourceDir = value();
            else if (arg == "--source")
                sources.push_back(value());
            else if (arg == "--report")
                report = value();
            else
                throw std::invalid_argument("unknown argument " + arg);
        } catch (const std::exception& e) {
            std::cerr << "declgen: " << e.what() << "\n";
            usage();
            return 2;
        }
    }
    if (out.empty() || includeDir.empty() || libDir.empty()) {
        usage();
        return 2;
    }

    try {
        GeneratorOptions options = windowsOptions(includeDir, libDir, resourceDir);
        // The sources and the parser's version follow the lines that say
        // what was read.
        std::vector<std::string> versions;
        for (const std::string& s : sources)
            versions.push_back("Source: " + s);
        versions.push_back("Parser: " + Clang::text(clang_getClangVersion()));
        options.headerComments.insert(options.headerComments.begin() + 3, versions.begin(), versions.end());

        Generator generator(options);
        Declarations d = generator.run();
        d.headerComments.push_back("Counts: " + std::to_string(d.records.size()) + " types, " +
                                   std::to_string(d.functions.size()) + " functions, " +
                                   std::to_string(d.constants.size()) + " constants.");
        const std::string text = render(d);

        // Written under a temporary name and renamed, so that a failed run
        // never leaves half a file that the build takes as up to date.
        const std::string temporary = out + ".part";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << text;
            if (!file.flush())
                throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), out.c_str()) != 0)
            throw std::runtime_error("cannot rename " + temporary + " to " + out);

        if (!report.empty()) {
            std::ofstream file(report, std::ios::binary | std::ios::trunc);
            for (const auto& [why, names] : d.leftOut) {
                file << why << ": " << names.size() << "\n";
                for (const std::string& n : names)
                    file << "  " << n << "\n";
            }
        }
        std::cout << "declgen: " << d.records.size() << " types, " << d.functions.size() << " functions, "
                  << d.constants.size() << " constants\n";
    } catch (const std::exception& e) {
        std::cerr << "declgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
