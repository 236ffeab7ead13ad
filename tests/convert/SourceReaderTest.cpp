#include "convert/SourceReader.h"
#include "support/TestSupport.h"

using TestSupport::ProgramFixture;

class Reader : public ProgramFixture {
protected:
    QStringList readAll(const QByteArray& bytes) {
        SourceReader reader(writeFile(QStringLiteral("source.txt"), bytes));
        QStringList lines;
        QString line;
        while (reader.next(line)) {
            lines << line;
            EXPECT_EQ(reader.lineNumber(), lines.size());
        }
        return lines;
    }
};

// The file is read in chunks of 64 KiB: line ends that fall on either side of
// a chunk's end, and lines longer than a chunk, read as any others.
TEST_F(Reader, LinesAcrossChunkEnds) {
    constexpr int Chunk = 64 * 1024;
    for (int pad = Chunk - 3; pad <= Chunk + 2; ++pad) {
        const QByteArray first(pad, 'x'), long_(Chunk + 100, 'y');
        const QByteArray bytes = first + "\r\nsecond\n" + long_ + "\rlast";
        EXPECT_EQ(readAll(bytes), (QStringList{QString::fromLatin1(first), QStringLiteral("second"),
                                               QString::fromLatin1(long_), QStringLiteral("last")}))
            << "first line of " << pad << " bytes";
    }
    // An empty line between two line ends stays a line; CR LF split by a
    // chunk's end counts once.
    const QByteArray head(Chunk - 1, 'z');
    EXPECT_EQ(readAll(head + "\r\n\r\nend\r\n"),
              (QStringList{QString::fromLatin1(head), QString(), QStringLiteral("end")}));
}

// CR CR LF is one line end, wherever the reader's chunks end; any other run
// of CRs and LFs ends one line per CR LF pair or lone character.
TEST_F(Reader, CrCrLfIsOneLineEnd) {
    constexpr int Chunk = 64 * 1024;
    for (int pad = Chunk - 4; pad <= Chunk + 1; ++pad) {
        const QByteArray first(pad, 'x');
        EXPECT_EQ(
            readAll(first + "\r\r\nsecond\r\r\nthird"),
            (QStringList{QString::fromLatin1(first), QStringLiteral("second"), QStringLiteral("third")}))
            << "first line of " << pad << " bytes";
    }
    const struct {
        const char* bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\rb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\r\r\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\r\n\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\r\r", {QStringLiteral("a"), QString()}},
        {"a\r\r\n", {QStringLiteral("a")}},
        {"a\n\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(QByteArray(c.bytes)), c.lines)
            << QByteArray(c.bytes).toPercentEncoding().constData();
}
