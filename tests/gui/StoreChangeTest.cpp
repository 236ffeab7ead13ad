#include "support/ModalDriver.h"
#include "support/GuiTestApp.h"
#include "support/TestSupport.h"

#include "browser/frmVorquel.h"
#include "convert/ConversionRun.h"
#include "converter/frmConvert.h"
#include "lookup/StoreWatch.h"
#include "platform/UserSettings.h"
#include "store/ProgramStore.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The window shares its store with vorquel-cli and with other runs of the
// converter. A store rebuilt under the window hands out other declarations
// for the same IDs, so a clip list kept across the rebuild would copy the
// wrong text without a word.
namespace {

const QByteArray Before = "Declare Function AddAtom Lib \"kernel32\" (ByVal s As String) As Integer\r\n"
                          "Declare Function AbortDoc Lib \"gdi32\" (ByVal hdc As Long) As Long\r\n";
// Rebuilt from this, the IDs of the first store name other functions.
const QByteArray After = "Declare Function AnyPopup Lib \"user32\" () As Long\r\n"
                         "Declare Function AreFileApisANSI Lib \"kernel32\" () As Long\r\n"
                         "Declare Function ArcTo Lib \"gdi32\" (ByVal hdc As Long) As Long\r\n";

class StoreChange : public TestSupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        m_settings = GuiTestApp::isolateSettings();
        UserSettings::saveSetting(QStringLiteral("Vorquel"), QStringLiteral("Advice"),
                                  QStringLiteral("Display"), QStringLiteral("False"));
        m_before = writeFile(QStringLiteral("before.txt"), Before);
        m_after = writeFile(QStringLiteral("after.txt"), After);
        ConversionRun run;
        run.run(m_before);
        ASSERT_TRUE(run.Converted);
        m_form = std::make_unique<frmVorquel>();
        m_form->OpenScreen();
        m_replaced = std::make_unique<QSignalSpy>(m_form.get(), &frmVorquel::storeReplaced);
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    }

    void TearDown() override {
        m_replaced.reset();
        m_form.reset();
        ProgramFixture::TearDown();
    }

public:
    // Another program rebuilds the store: the command-line tool, as a user
    // would run it beside the open window.
    void rebuildFromOutside() {
        QProcess cli;
        cli.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"),
                  {QStringLiteral("convert"), m_after, QStringLiteral("--store"), gMdbPath});
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    }

    QListWidget* names() const { return m_form->findChild<QListWidget*>(QStringLiteral("lst0010")); }
    QListWidget* clips() const { return m_form->findChild<QListWidget*>(QStringLiteral("lst0020")); }
    QPushButton* button(const QString& name) const { return m_form->findChild<QPushButton*>(name); }
    void copy() const { button(QStringLiteral("cmd0020_1"))->click(); }
    void letter(char c) const { button(QStringLiteral("cmd0010_%1").arg(int(c)))->click(); }

    static QStringList texts(const QListWidget* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }

    void pick(const QString& name) {
        const auto found = names()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect r = names()->visualItemRect(found.front());
        QTest::mouseClick(names()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(names()->viewport(), Qt::LeftButton, {}, r.center());
    }

    QStringList boxTexts() {
        QStringList all;
        for (const MessageBoxRequest& box : boxes().boxes) {
            EXPECT_EQ(box.style, 64) << "an information box";
            all << box.text;
        }
        return all;
    }

    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<frmVorquel> m_form;
    std::unique_ptr<QSignalSpy> m_replaced;
    QString m_before, m_after;
};

// Whichever of the window's reads comes first after the rebuild finds it.
struct FirstRead {
    const char* name;
    void (*act)(StoreChange&);
    QStringList namesAfter;
};

class RebuiltUnderTheWindow : public StoreChange, public ::testing::WithParamInterface<FirstRead> {};

TEST_P(RebuiltUnderTheWindow, ClearsTheClipListSaysWhyAndListsAgain) {
    pick(QStringLiteral("AddAtom"));
    pick(QStringLiteral("AbortDoc"));
    letter('B');
    letter('A');
    ASSERT_EQ(texts(clips()), (QStringList{"AddAtom", "AbortDoc"}));
    ASSERT_TRUE(boxes().boxes.empty());

    rebuildFromOutside();
    GetParam().act(*this);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"));
    EXPECT_EQ(clips()->count(), 0);
    EXPECT_EQ(boxTexts(), QStringList{StoreWatch::message(StoreWatch::Change::Replaced)});
    EXPECT_EQ(texts(names()), GetParam().namesAfter);
    EXPECT_EQ(m_replaced->count(), 1);

    // From now on the new store is the one listed: no second box, and a pick
    // copies the new store's text.
    letter('A');
    pick(QStringLiteral("ArcTo"));
    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Declare Function ArcTo Lib \"gdi32\" (ByVal hdc As Long) As Long\r\n"));
    EXPECT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(m_replaced->count(), 1);
}

const QStringList NewA{"AnyPopup", "ArcTo", "AreFileApisANSI"};

INSTANTIATE_TEST_SUITE_P(
    Reads, RebuiltUnderTheWindow,
    ::testing::Values(FirstRead{"Copy", [](StoreChange& t) { t.copy(); }, NewA},
                      // The pick belongs to the old listing and is dropped with it.
                      FirstRead{"Pick", [](StoreChange& t) { t.pick(QStringLiteral("AbortDoc")); }, NewA},
                      // The letter asked for is listed, from the new store.
                      FirstRead{"Letter", [](StoreChange& t) { t.letter('B'); }, QStringList{}},
                      // Another window (the find window) asks before it reads.
                      FirstRead{"AnotherWindow",
                                [](StoreChange& t) { EXPECT_FALSE(t.m_form->checkStoreUnchanged()); }, NewA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreChange, AStoreRemovedUnderTheWindowIsNoticedAtCopyAndTheNextLetterOffersTheConverter) {
    pick(QStringLiteral("AddAtom"));
    ASSERT_TRUE(QFile::remove(gMdbPath));

    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"));
    EXPECT_EQ(clips()->count(), 0);
    EXPECT_EQ(names()->count(), 0) << "nothing left to pick from a store that is gone";
    EXPECT_EQ(boxTexts(), QStringList{StoreWatch::message(StoreWatch::Change::Removed)});
    EXPECT_EQ(m_replaced->count(), 1);
    EXPECT_FALSE(QFile::exists(gMdbPath)) << "noticing the loss creates no store";

    int converterOpenings = 0;
    ModalDriver::whenModal<frmConvert>([&](frmConvert* dialog) {
        ++converterOpenings;
        dialog->findChild<QLineEdit*>(QStringLiteral("txt0010"))->setText(m_after);
        dialog->findChild<QPushButton*>(QStringLiteral("cmd0010_1"))->click();
    });
    letter('A');
    EXPECT_EQ(converterOpenings, 1);
    EXPECT_EQ(texts(names()), NewA);
    EXPECT_EQ(boxes().boxes.size(), 1u) << "the window's own conversion is no news to the user";
}

TEST_F(StoreChange, TheWindowsOwnConversionIsTakenSilently) {
    pick(QStringLiteral("AddAtom"));
    ModalDriver::whenModal<frmConvert>([this](frmConvert* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txt0010"))->setText(m_after);
        dialog->findChild<QPushButton*>(QStringLiteral("cmd0010_1"))->click();
    });
    m_form->findChild<QAction*>(QStringLiteral("mnuFileItem_0"))->trigger();

    EXPECT_EQ(clips()->count(), 0);
    EXPECT_EQ(texts(names()), NewA);
    EXPECT_EQ(m_replaced->count(), 1) << "other windows still drop what they read before";
    EXPECT_TRUE(m_form->checkStoreUnchanged());
    pick(QStringLiteral("AnyPopup"));
    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Declare Function AnyPopup Lib \"user32\" () As Long\r\n"));
    EXPECT_TRUE(boxes().boxes.empty());
}

} // namespace
