#pragma once

#include <QString>

#include <cstdint>

// Writes a made-up declaration file shaped like the real ones the converter
// meets: Declare Function and Declare Sub lines with Lib and Alias clauses,
// long runs of Public Const lines, Type blocks with tab-indented members,
// comments, blank lines, a few lines longer than one 255-character piece and
// a few names in lower case. At scale 1 it is about 15,000 lines and 680 KB;
// each further step of the scale appends another block of the same size with
// names of its own. The text is plain ASCII with CR LF line ends, and the
// same seed always gives the same bytes, so figures from two runs compare.
class DeclarationGenerator {
public:
    struct Summary {
        std::int64_t lines = 0;
        std::int64_t bytes = 0;
        std::int64_t functions = 0; // Declare lines
        std::int64_t constants = 0; // Public Const lines
        std::int64_t types = 0;     // Type blocks
        std::int64_t members = 0;   // member lines inside them
        std::int64_t longLines = 0; // lines of more than 255 characters
    };

    explicit DeclarationGenerator(int scale = 1, std::uint64_t seed = 20261213);

    // Streams the file to disk a block at a time, so any scale fits in a
    // little memory. Throws AppError when the file cannot be written.
    Summary write(const QString& path) const;

private:
    int m_scale;
    std::uint64_t m_seed;
};
