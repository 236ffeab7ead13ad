#include "convert/AllFormsSetting.h"
#include "convert/ConversionRun.h"
#include "convert/ShippedFile.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "platform/TextCodec.h"
#include "store/ProgramStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

using TestSupport::ProgramFixture;

namespace {

QByteArray toCp932(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const auto code = static_cast<std::uint16_t>(TextCodec::cp932Code(c.unicode()));
        if (code > 0xFF)
            out.append(static_cast<char>(code >> 8));
        out.append(static_cast<char>(code & 0xFF));
    }
    return out;
}

} // namespace

class Conversion : public ProgramFixture {
protected:
    // Every row of a table, fields joined by "|", in key order.
    QStringList rows(const QString& table) {
        gJet.Connect();
        const bool member = table == QLatin1String("TypeItem");
        auto rs =
            gJet.GetRecordset(member ? QStringLiteral("SELECT ID, IDParent, Define FROM TypeItem ORDER BY ID")
                                     : QStringLiteral("SELECT ID, IDKid, Prefix, Name, Define FROM %1 "
                                                      "ORDER BY ID, IDKid")
                                           .arg(table),
                              4);
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList fields;
            for (int i = 0; i < (member ? 3 : 5); ++i)
                fields << rs->Fields(i).toString();
            out << fields.join(QLatin1Char('|'));
        }
        gJet.Disconnect();
        return out;
    }

    ConversionRun convert(const QByteArray& source) {
        ConversionRun run;
        run.run(writeFile(QStringLiteral("source.txt"), source));
        return run;
    }

    QByteArray storeBytes() {
        QFile f(gMdbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Conversion, WorkedExample) {
    const QByteArray source =
        "' Sample declarations\r\n"
        "Declare Function lstrlen Lib \"kernel32\" (ByVal lpString As String) As Long\r\n"
        "Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)\r\n"
        "\r\n"
        "Public Const MAX_PATH = 260 ' longest path\r\n"
        "Type POINTAPI\r\n"
        "\tx As Long\r\n"
        "\ty As Long\r\n"
        "End Type\r\n";
    const ConversionRun run = convert(source);
    EXPECT_TRUE(run.Converted);
    EXPECT_FALSE(run.InType);
    EXPECT_EQ(rows(QStringLiteral("Api")),
              (QStringList{
                  QStringLiteral(
                      "1|1|76|lstrlen|Declare Function lstrlen Lib \"kernel32\" (ByVal lpString As String) "
                      "As Long"),
                  QStringLiteral(
                      "2|1|83|Sleep|Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)")}));
    EXPECT_EQ(rows(QStringLiteral("Const")),
              QStringList{QStringLiteral("1|1|77|MAX_PATH|Public Const MAX_PATH = 260")});
    EXPECT_EQ(rows(QStringLiteral("Type")), QStringList{QStringLiteral("1|1|80|POINTAPI|Type POINTAPI")});
    EXPECT_EQ(rows(QStringLiteral("TypeItem")),
              (QStringList{QStringLiteral("1|1|x As Long"), QStringLiteral("2|1|y As Long")}));
    EXPECT_TRUE(boxes().boxes.empty());
    EXPECT_EQ(MousePointer::get(), MousePointer::Default);
    EXPECT_TRUE(gJet.FileExist(gMdbPath));
}

// The shipped file holds a group for each declaration that differs between
// the Office builds: it is read with all forms, whatever was asked, and each
// name is one entry; the same text without its header is read by default,
// which stores both branches and counts the lines it took apart.
TEST_F(Conversion, TheShippedHeaderIsReadWithAllForms) {
    const QByteArray body = "\r\n"
                            "#If Win64 Then\r\n"
                            "Declare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As LongLong\r\n"
                            "#Else\r\n"
                            "Declare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As Currency\r\n"
                            "#End If\r\n"
                            "Public Const SQL_KEYWORDS As String = \"ABSOLUTE,\" & _\r\n"
                            "\t\"ACTION\"\r\n";
    const ConversionRun shipped = convert(QByteArray(ShippedFile::HeaderFirstLine) + "\r\n" + body);
    EXPECT_TRUE(shipped.readAsShipped);
    EXPECT_EQ(shipped.recordCounts[0], 1);
    EXPECT_EQ(shipped.recordCounts[1], 1);
    EXPECT_TRUE(AllFormsSetting::hintAfter(shipped).isEmpty());

    const ConversionRun other = convert("' Some other file\r\n" + body);
    EXPECT_FALSE(other.readAsShipped);
    EXPECT_EQ(other.recordCounts[0], 2);
    EXPECT_EQ(other.groupedOrContinuedLines, 2);
    EXPECT_TRUE(AllFormsSetting::hintAfter(other).contains(AllFormsSetting::menuItemName()));

    const ConversionRun plain = convert("Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n");
    EXPECT_TRUE(AllFormsSetting::hintAfter(plain).isEmpty());
}

TEST_F(Conversion, LongLinesSplitIntoPiecesThatJoinBackExactly) {
    const QByteArray head = "Declare Function LongOne Lib \"k\" (";
    QByteArray l255 = "Public Const C255 = \"" + QByteArray(255 - 22, 'x') + "\"";
    QByteArray l256 = "Public Const C256 = \"" + QByteArray(256 - 22, 'x') + "\"";
    QByteArray l600 = head + QByteArray(600 - head.size() - 1, ' ') + ")"; // blanks at piece starts
    ASSERT_EQ(l255.size(), 255);
    ASSERT_EQ(l256.size(), 256);
    convert(l255 + "\n" + l256 + "\n" + l600 + "\n");

    const QStringList consts = rows(QStringLiteral("Const"));
    ASSERT_EQ(consts.size(), 3);
    EXPECT_TRUE(consts[0].startsWith(QStringLiteral("1|1|67|C255|")));
    EXPECT_TRUE(consts[1].startsWith(QStringLiteral("2|1|67|C256|")));
    EXPECT_EQ(consts[2], QStringLiteral("2|2|67|C256|\""));
    const QStringList api = rows(QStringLiteral("Api"));
    ASSERT_EQ(api.size(), 3);
    QString joined;
    for (int kid = 0; kid < 3; ++kid) {
        EXPECT_TRUE(api[kid].startsWith(QStringLiteral("1|%1|76|LongOne|").arg(kid + 1)));
        joined += api[kid].section(QLatin1Char('|'), 4);
    }
    EXPECT_EQ(joined, QString::fromLatin1(l600));
}

TEST_F(Conversion, TypeBlocksCountersAndSkippedLines) {
    const QByteArray source = "Type A\n"
                              "\tDeclare Sub NotAFunction ()\n"
                              "\t\n"                 // empty member: its ID is used, no record
                              "\t\tnested As Long\n" // one tab stays
                              "\tEnd Type\n"
                              "End Type\n"         // outside a block: ignored
                              "Public Const X=1\n" // no blank after the name: the identifier is used
                              "Public Const =2\n"  // no name at all: skipped
                              "Type B\n"
                              "\tm As String * " +
                              QByteArray(300, '9') +
                              "\n"              // a member too long for one record: skipped
                              "\tok As Long\n"; // the file ends inside the block
    const ConversionRun run = convert(source);
    EXPECT_TRUE(run.InType);
    EXPECT_EQ(rows(QStringLiteral("Type")),
              (QStringList{QStringLiteral("1|1|65|A|Type A"), QStringLiteral("2|1|66|B|Type B")}));
    EXPECT_EQ(rows(QStringLiteral("TypeItem")),
              (QStringList{QStringLiteral("1|1|Declare Sub NotAFunction ()"),
                           QStringLiteral("3|1|\tnested As Long"), QStringLiteral("5|2|ok As Long")}));
    EXPECT_EQ(rows(QStringLiteral("Const")), QStringList{QStringLiteral("1|1|88|X|Public Const X=1")});
    EXPECT_EQ(run.skippedCount, 2);
    EXPECT_EQ(run.skipped[ConversionRun::NoName].lines, std::vector<std::int64_t>{8});
    EXPECT_EQ(run.skipped[ConversionRun::TooLong].lines, std::vector<std::int64_t>{10});
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 64);
}

// A name that does not begin as a Basic identifier can is no name: its
// line is skipped and reported as other lines without a name are.
TEST_F(Conversion, NamesThatAreNoBasicIdentifierAreSkipped) {
    const QByteArray source = "Public Const \xEF\xBB\xBF 1\n" // a byte order mark after the keyword
                              "Public Const = 1\n"
                              "Declare Function = Lib \"k\" ()\n"
                              "Type =\n\tm As Long\nEnd Type\n"
                              "Public Const X= 1\n" // cut at the blank, as ever
                              "Public Const Y& = 2\n"
                              "Declare Function _lopen Lib \"kernel32\" () As Long\n"
                              "Type Two Words\n\tm As Long\nEnd Type\n";
    const ConversionRun run = convert(source);
    EXPECT_EQ(rows(QStringLiteral("Const")), (QStringList{QStringLiteral("3|1|88|X=|Public Const X= 1"),
                                                          QStringLiteral("4|1|89|Y&|Public Const Y& = 2")}));
    EXPECT_EQ(
        rows(QStringLiteral("Api")),
        QStringList{QStringLiteral("2|1|95|_lopen|Declare Function _lopen Lib \"kernel32\" () As Long")});
    EXPECT_EQ(rows(QStringLiteral("Type")), QStringList{QStringLiteral("2|1|84|Two Words|Type Two Words")});
    EXPECT_EQ(run.skipped[ConversionRun::NoName].lines, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(run.skipped[ConversionRun::MemberOfSkippedType].lines, std::vector<std::int64_t>{5});
}

// Each reason for leaving lines out has its own count and its own words.
TEST_F(Conversion, SkippedLinesAreReportedByReason) {
    const QByteArray longName(300, 'N');
    const struct {
        const char* what;
        QByteArray source;
        std::array<std::int64_t, 3> counts; // too long, no name, member of a skipped type
        QString message;
    } cases[] = {
        {"nothing skipped", "Public Const A = 1\n", {0, 0, 0}, QString()},
        {"no name",
         "Public Const =2\nPublic Const B = 1\nPublic Const =3\n",
         {0, 2, 0},
         QStringLiteral("名前を読み取れない行が 2 行あったので、読み飛ばしました。\r\n行番号: 1, 3")},
        {"a name too long",
         "Public Const " + longName + " = 1\n",
         {1, 0, 0},
         QStringLiteral("保存できない長さの行が 1 行あったので、読み飛ばしました。\r\n行番号: 1")},
        {"both, in the order of the reasons",
         "Public Const =2\nDeclare Function " + longName + " Lib \"k\" ()\n",
         {1, 1, 0},
         QStringLiteral("保存できない長さの行が 1 行あったので、読み飛ばしました。\r\n行番号: 2\r\n\r\n"
                        "名前を読み取れない行が 1 行あったので、読み飛ばしました。\r\n行番号: 1")},
        {"a type and its members",
         "Type " + longName + "\n\ta As Long\n\tb As Long\nEnd Type\n",
         {1, 0, 2},
         QStringLiteral(
             "保存できない長さの行が 1 行あったので、読み飛ばしました。\r\n行番号: 1\r\n\r\n"
             "保存できなかった型のメンバーの行が 2 行あったので、読み飛ばしました。\r\n行番号: 2, 3")},
    };
    for (const auto& c : cases) {
        boxes().boxes.clear();
        // One line that is stored, so that the run keeps its store.
        const ConversionRun run = convert(c.source + "Public Const KEEP = 1\n");
        for (std::size_t reason = 0; reason < 3; ++reason)
            EXPECT_EQ(run.skipped[reason].count, c.counts[reason]) << c.what << ", reason " << reason;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes().boxes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(boxes().boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes().boxes[0].text, c.message) << c.what;
    }
}

TEST_F(Conversion, MembersOfASkippedTypeAreSkippedToo) {
    const QByteArray source = "Type A\n\ta As Long\nEnd Type\n"
                              "Type " +
                              QByteArray(300, 'N') +
                              "\n"
                              "\tlost As Long\n"
                              "\n"
                              "\tlostToo As Long\n"
                              "End Type\n"
                              "\tafter As Long\n" // outside any block again: not a member
                              "Type C\n\tc As Long\nEnd Type\n";
    const ConversionRun run = convert(source);
    // The skipped type and its members keep their IDs, as gaps.
    EXPECT_EQ(rows(QStringLiteral("Type")),
              (QStringList{QStringLiteral("1|1|65|A|Type A"), QStringLiteral("3|1|67|C|Type C")}));
    EXPECT_EQ(rows(QStringLiteral("TypeItem")),
              (QStringList{QStringLiteral("1|1|a As Long"), QStringLiteral("4|3|c As Long")}));
    EXPECT_EQ(run.skipped[ConversionRun::MemberOfSkippedType].lines, (std::vector<std::int64_t>{5, 7}));
}

TEST_F(Conversion, EncodingsAndLineEnds) {
    const QString text =
        QStringLiteral("Public Const パス = \"C:\\dir\"\r\nPublic Const B = 2\rPublic Const C = 3\n"
                       "Public Const D = 4");
    const QStringList expected{QStringLiteral("1|1|-31888|パス|Public Const パス = \"C:\\dir\""),
                               QStringLiteral("2|1|66|B|Public Const B = 2"),
                               QStringLiteral("3|1|67|C|Public Const C = 3"),
                               QStringLiteral("4|1|68|D|Public Const D = 4")};
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"code page 932", toCp932(text)},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    for (const auto& c : cases) {
        convert(c.bytes);
        EXPECT_EQ(rows(QStringLiteral("Const")), expected) << c.what;
    }
    // Bytes that are no text become U+FFFD and the run goes on.
    convert(QByteArray("Public Const Z = \"\x81\x20\"\r\nPublic Const Y = 1\r\n"));
    EXPECT_EQ(rows(QStringLiteral("Const")).size(), 2);
}

TEST_F(Conversion, ASourceWithoutDeclarationsKeepsTheStoreAndSaysSo) {
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 3000; ++i)
        picture.append(static_cast<char>((i * 7919 + 13) % 256));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"comments and blank lines", "' nothing here\r\n\r\n   ' still nothing\r\nEnd Type\r\n"},
        {"a picture", picture},
        {"only lines too long to store", "Declare Function " + QByteArray(300, 'x') + "\r\n"},
    };
    for (bool hadStore : {true, false}) {
        for (const auto& c : cases) {
            QFile::remove(gMdbPath);
            if (hadStore)
                convert("Public Const KEEP = 1\r\n");
            const QByteArray before = storeBytes();
            boxes().boxes.clear();
            const ConversionRun run = convert(c.bytes);
            EXPECT_FALSE(run.Converted) << c.what;
            EXPECT_TRUE(run.nothingFound) << c.what;
            ASSERT_FALSE(boxes().boxes.empty()) << c.what;
            EXPECT_EQ(boxes().boxes.back().text, ConversionRun::NothingFoundMessage) << c.what;
            EXPECT_EQ(boxes().boxes.back().style, 64) << c.what;
            EXPECT_EQ(storeBytes(), before) << c.what;
            EXPECT_EQ(QFileInfo::exists(gMdbPath), hadStore) << c.what;
            EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".Vorquel*")}, QDir::Files | QDir::Hidden),
                      QStringList())
                << c.what;
        }
    }
}

TEST_F(Conversion, Utf16FilesConvertAsTheirUtf8Twins) {
    // Characters beyond the 16-bit plane take two UTF-16 units; with this
    // many of them some pair straddles the reader's 64 KiB chunks.
    QString text =
        QStringLiteral("Declare Function Ａｂｃ Lib \"k\" () As Long\r\nType T\r\n\tx As Long\r\nEnd "
                       "Type\r\n");
    for (int i = 0; i < 900; ++i)
        text += QStringLiteral("Public Const K%1 = \"%2\"\n")
                    .arg(i)
                    .arg(QString::fromUcs4(U"𠀋𩸽", 2).repeated(20));
    convert(text.toUtf8());
    const QStringList api = rows(QStringLiteral("Api")), constants = rows(QStringLiteral("Const")),
                      members = rows(QStringLiteral("TypeItem"));
    ASSERT_EQ(constants.size(), 900);

    auto utf16 = [](const QString& t, bool little) {
        QByteArray out(little ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (QChar c : t) {
            const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
            out.append(little ? lo : hi).append(little ? hi : lo);
        }
        return out;
    };
    for (bool little : {true, false}) {
        const ConversionRun run = convert(utf16(text, little));
        EXPECT_TRUE(run.Converted) << little;
        EXPECT_EQ(rows(QStringLiteral("Api")), api) << little;
        EXPECT_EQ(rows(QStringLiteral("Const")), constants) << little;
        EXPECT_EQ(rows(QStringLiteral("TypeItem")), members) << little;
    }
}

TEST_F(Conversion, ASourceThatCannotBeOpenedLeavesTheStoreAlone) {
    convert("Public Const KEEP = 1\r\n");
    const QByteArray before = storeBytes();
    ASSERT_FALSE(before.isEmpty());

    QStringList sources{folder(), folder() + QStringLiteral("/missing.txt"),
                        folder() + QStringLiteral("/*.txt")};
    if (geteuid() != 0) {
        const QString locked = writeFile(QStringLiteral("locked.txt"), "Public Const X = 1\r\n");
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        sources << locked;
    }
    for (const QString& source : sources) {
        boxes().boxes.clear();
        MousePointer::set(MousePointer::Default);
        ConversionRun run;
        run.run(source);
        EXPECT_FALSE(run.Converted) << source.toStdString();
        ASSERT_EQ(boxes().boxes.size(), 1u);
        EXPECT_EQ(boxes().boxes[0].style, 0);
        EXPECT_EQ(boxes().boxes[0].title, QStringLiteral("Vorquel"));
        EXPECT_TRUE(boxes().boxes[0].text.contains(QRegularExpression(QStringLiteral("\\(\\d+\\)$"))))
            << boxes().boxes[0].text.toStdString();
        EXPECT_EQ(storeBytes(), before);
    }
}

TEST_F(Conversion, TheRealDeclarationFile) {
    const QString source = TestSupport::sharedDeclarationFile();
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no shared declaration file";
    ConversionRun run;
    run.run(source);
    ASSERT_TRUE(run.Converted);
    // Its constants are written "Const", which is not read by design; the
    // user is told how many lines the all-forms reading would add. Every line
    // ends CR CR LF, which counts as one line, as an editor shows it.
    EXPECT_EQ(run.recordCounts[1], 0);
    EXPECT_EQ(run.allFormsOnlyLines, 6412);
    EXPECT_EQ(run.linesRead, 15813);
    EXPECT_EQ(run.IdCounters[2], 419);
    EXPECT_GE(run.IdCounters[0], 1543);
    gJet.Connect();
    auto rs = gJet.GetRecordset(QStringLiteral("SELECT COUNT(*) FROM Api WHERE IDKid = 1 AND (Define NOT "
                                               "LIKE 'Declare%' OR Prefix NOT BETWEEN 65 AND 90)"),
                                4);
    EXPECT_EQ(rs->Fields(0).toInt(), 0);
}

TEST_F(Conversion, TheRealDeclarationFileInAllForms) {
    const QString source = TestSupport::sharedDeclarationFile();
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no shared declaration file";
    ConversionRun run;
    run.run(source, ConversionRun::Reading::AllForms);
    ASSERT_TRUE(run.Converted);
    EXPECT_EQ(run.IdCounters[1], 6407);
    EXPECT_EQ(run.IdCounters[2], 419);
    EXPECT_EQ(run.allFormsOnlyLines, 0);
    EXPECT_EQ(run.skippedCount, 0);
    gJet.Connect();
    // The ones beginning with W are what the window lists under that letter.
    auto rs = gJet.GetRecordset(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Const WHERE Prefix = 87"), 4);
    EXPECT_GT(rs->Fields(0).toInt(), 100);
}

TEST_F(Conversion, NothingFoundSaysWhatTheAllFormsReadingWouldStore) {
    const QByteArray source = "Const A = 1\r\nPrivate Declare Sub B Lib \"k\" ()\r\n";
    const struct {
        ConversionRun::Reading reading;
        bool nothingFound;
        bool told;
    } cases[] = {{ConversionRun::Reading::Default, true, true},
                 {ConversionRun::Reading::AllForms, false, false}};
    for (const auto& c : cases) {
        boxes().boxes.clear();
        ConversionRun run;
        run.run(writeFile(QStringLiteral("source.txt"), source), c.reading);
        EXPECT_EQ(run.nothingFound, c.nothingFound);
        const bool told = !boxes().boxes.empty() && boxes().boxes[0].text.contains(QStringLiteral(" 2 行")) &&
                          boxes().boxes[0].text.contains(QStringLiteral("すべての書式を読む"));
        EXPECT_EQ(told, c.told);
    }
}
