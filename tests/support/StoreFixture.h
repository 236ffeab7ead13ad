#pragma once

#include "convert/ConversionRun.h"
#include "lookup/Declaration.h"
#include "store/ProgramStore.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const Declaration& e, std::ostream* os) {
    *os << "{" << e.name.toStdString() << ", " << e.category << ", " << e.id << "}";
}

// A declaration as a listing or a pick names it: no text.
inline Declaration declaration(const QString& name, int category, std::int32_t id) {
    Declaration d;
    d.category = category;
    d.id = id;
    d.name = name;
    return d;
}

// The declaration that a clip key names.
inline Declaration clipped(const QString& name, std::int32_t key) {
    const ClipKey k = ClipKey::fromValue(key);
    return declaration(name, k.category(), k.id());
}

namespace BrowserTest {

const QString CrLf = QStringLiteral("\r\n");

// A declaration of 264 characters whose cut at 255 falls just before a
// blank, so the second piece begins with it.
inline QString splitDeclaration() {
    QString line = QStringLiteral("Declare Sub Arc Lib \"gdi32\" (ByVal h");
    line += QString(255 - line.size(), QLatin1Char('h'));
    return line + QStringLiteral(" As Long)");
}

// A small store: functions beginning with a and A, one split in two pieces,
// names that begin with an underscore and a digit, constants, a name in two
// categories, a name declared twice, a type with members and one without.
inline QByteArray fixtureSource() {
    const QStringList lines = {
        QStringLiteral("' fixture"),
        QStringLiteral(
            "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal s As String) As Integer"),
        QStringLiteral("Declare Function lstrlen Lib \"kernel32\" (ByVal s As String) As Long"),
        QStringLiteral("Declare Function abort Lib \"msvcrt\" () As Long"),
        splitDeclaration(),
        QStringLiteral("Declare Function _lopen Lib \"kernel32\" (ByVal p As String) As Long"),
        QStringLiteral("Declare Function 3DLook Lib \"ctl3d\" () As Long"),
        QStringLiteral("Public Const WM_CLOSE = &H10"),
        QStringLiteral("Public Const ALL_ACCESS = &HF0000 ' the lot"),
        // The same name as a type, and a constant declared twice.
        QStringLiteral("Public Const POINTAPI = 1"),
        QStringLiteral("Public Const WM_CLOSE = 16"),
        QStringLiteral("Type POINTAPI"),
        QStringLiteral("\tx As Long"),
        QStringLiteral("\ty As Long"),
        QStringLiteral("End Type"),
        QStringLiteral("Type NOMEMBERS"),
        QStringLiteral("End Type"),
    };
    return (lines.join(CrLf) + CrLf).toLatin1();
}

// IDs in the fixture store, by table.
constexpr int AddAtomId = 1, LstrlenId = 2, AbortId = 3, ArcId = 4;
constexpr int WmCloseId = 1, AllAccessId = 2, PointApiConstId = 3, WmCloseAgainId = 4;
constexpr int PointApiId = 1, NoMembersId = 2;

class StoreFixture : public TestSupport::ProgramFixture {
protected:
    // Converts the source into the store at gMdbPath and closes it again.
    void buildStore(const QByteArray& source = fixtureSource()) {
        ConversionRun run;
        run.run(writeFile(QStringLiteral("source.txt"), source));
        ASSERT_TRUE(run.Converted);
        ASSERT_EQ(run.skippedCount, 0);
        gJet.Disconnect();
        boxes().boxes.clear();
    }

    // The text of the last system-error report, empty when there was none.
    QString lastReport() { return boxes().boxes.empty() ? QString() : boxes().boxes.back().text; }
};

} // namespace BrowserTest
