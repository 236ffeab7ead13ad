#pragma once

#include <QString>

#include <cstdint>

// Joins the physical lines of a declaration file into Basic's logical lines:
// a line whose code ends in a blank and "_" goes on in the next one, and a
// comment that ends so takes the next line with it. Each logical line comes
// in two forms: as it is read (the pieces joined by one blank, the
// continuation marks gone) and as it is kept for the copy (the original
// lines, cleaned, joined by CR LF). A blank line or the end of the file ends
// a line that was to go on, and its last mark is left out of the copy:
// pasted, Basic would join the line after it. Basic refuses a statement
// continued more than MaxContinuations times: such a one comes whole, as one
// line to be skipped.
class LogicalLines {
public:
    static constexpr int MaxContinuations = 24;

    struct Line {
        QString read;
        QString kept;
        std::int64_t number = 0; // of its first physical line
        // Continued more than MaxContinuations times: read and kept are
        // empty, the statement is to be skipped and reported.
        bool tooManyContinuations = false;
    };

    // Feeds one physical line; true when a logical line is complete in out.
    bool push(const QString& raw, std::int64_t number, Line& out);
    // The end of the file: true when a continued line was still open.
    bool finish(Line& out);

private:
    bool complete(Line& out);

    Line m_pending;
    bool m_open = false;
    int m_continuations = 0;
    bool m_inComment = false;
};
