#pragma once

#include "Declarations.h"
#include "SourceFilter.h"

#include <clang-c/Index.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

// Constants from #define lines and from enumerators. Which macros are
// constants is the compiler's decision: every candidate becomes one variable
// of a second unit that includes the headers once, and those whose value the
// compiler can compute are kept.
class Constants {
public:
    // x86: the constants of 32-bit Office, which has no LongLong: a value
    // that needs one is left to the 64-bit branch.
    Constants(const SourceFilter& filter, bool x86);

    // Macros and enumerators of the accepted headers (the unit must have
    // been parsed with its preprocessing record).
    void collect(CXTranslationUnit unit);

    // The lines to append to the headers' #include lines for the second unit.
    std::string evaluationSource() const;

    // Reads the values from the second unit.
    void evaluate(CXTranslationUnit evaluationUnit);

    void finish(Declarations& out);

    // Macros that only rename: #define GetWindowLongPtrA GetWindowLongA.
    const std::map<std::string, std::string>& renames() const { return m_renames; }

    // How VBA writes an integer constant. A value whose 32 bits fit Long is a
    // Long (0x80000000 to 0xFFFFFFFF as its hexadecimal bit pattern, which is
    // what a Long parameter needs); anything wider is a LongLong. A pointer
    // keeps its exact 64-bit value as a LongPtr. hex asks for hexadecimal,
    // as the header wrote it. On 32-bit (x86) a pointer is 32 bits.
    static VbaConstant integer(const std::string& name, __int128 value, bool hex, bool pointer,
                               bool x86 = false);
    static std::optional<VbaConstant> floating(const std::string& name, double value, bool single);
    static std::optional<VbaConstant> text(const std::string& name, const std::string& value);

private:
    struct Candidate {
        std::string name;
        bool hex = false;
    };
    void addEnumerators(CXCursor enumDecl);
    void found(std::optional<VbaConstant> c, const std::string& name, const char* reason);

    const SourceFilter& m_filter;
    bool m_x86 = false;
    std::vector<Candidate> m_macros;
    std::set<std::string> m_macroNames;
    std::vector<VbaConstant> m_constants;
    std::set<std::string> m_seen;
    std::map<std::string, std::vector<std::string>> m_leftOut;
    std::map<std::string, std::string> m_renames;
};
