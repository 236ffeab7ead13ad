#include "convert/ShippedFile.h"
#include "converter/frmConvert.h"

#include "support/ModalDriver.h"
#include "support/GuiTestApp.h"
#include "convert/AllFormsSetting.h"
#include "look/Screen.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "store/ProgramStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ModalDriver::whenModal;

const QString EmptyMessage = QStringLiteral("ﾌｧｲﾙ名が入力されてませんがぁ。（＾＾；");
const QString MissingMessage = QStringLiteral("あなたの入力したﾌｧｲﾙ名は存在しませんがぁ。（＾＾；");
const QByteArray StoreBefore = QByteArrayLiteral("the store the user already has");

QLineEdit* textBox(frmConvert* form) {
    return form->findChild<QLineEdit*>(QStringLiteral("txt0010"));
}

QPushButton* button(frmConvert* form, int index) {
    return form->findChild<QPushButton*>(QStringLiteral("cmd0010_%1").arg(index));
}

class ConverterDialog : public TestSupport::ProgramFixture {
protected:
    static void SetUpTestSuite() { ModalDriver::ensureApplication(); }

    // Convert, with the given steps done on the open dialog.
    static bool convertWith(std::function<void(frmConvert*)> steps) {
        whenModal<frmConvert>(std::move(steps), true);
        return frmConvert::Convert();
    }

    QString declarationFile() {
        return writeFile(
            QStringLiteral("宣言.txt"),
            QByteArrayLiteral("Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                              "Public Const MAX_PATH = 260\r\n"
                              "Type POINTAPI\r\n    x As Long\r\n    y As Long\r\nEnd Type\r\n"));
    }

    void putStore() { writeFile(QStringLiteral("Vorquel.mdb"), StoreBefore); }

    static QByteArray storeBytes() {
        QFile f(gMdbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static int rows(const QString& table) {
        auto rs = gJet.GetRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table, 4);
        return rs->Fields(0).toInt();
    }

    std::vector<QString> boxTexts() {
        std::vector<QString> texts;
        for (const auto& box : boxes().boxes)
            texts.push_back(box.text);
        return texts;
    }

    ModalDriver::Watchdog m_watchdog;
};

TEST_F(ConverterDialog, OpensCentredInItsLayoutWithTheFocusInTheTextBox) {
    putStore();
    convertWith([&](frmConvert* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("ｺﾝﾊﾞｰﾀ - Vorquel"));
        // 15 twips to the pixel on a 96-dpi screen.
        EXPECT_EQ(form->size(), QSize(397, 95));
        EXPECT_EQ(textBox(form)->geometry(), QRect(8, 24, 343, 19));
        EXPECT_EQ(button(form, 0)->geometry(), QRect(356, 24, 21, 18));
        EXPECT_EQ(button(form, 1)->geometry(), QRect(224, 64, 80, 21));
        EXPECT_EQ(button(form, 2)->geometry(), QRect(308, 64, 80, 21));
        EXPECT_EQ(button(form, 0)->text(), QStringLiteral("..."));
        EXPECT_EQ(button(form, 1)->text(), QStringLiteral("確定(&O)"));
        EXPECT_EQ(button(form, 2)->text(), QStringLiteral("取り消し(&C)"));
        EXPECT_TRUE(button(form, 1)->isDefault());
        EXPECT_FALSE(form->windowFlags() & Qt::WindowMinMaxButtonsHint);

        // Centred before its first showing, when the frame that the window
        // system adds is not known yet: off by at most that frame.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        EXPECT_NEAR(frame.center().x(), work.center().x(), (frame.width() - form->width()) / 2 + 1);
        EXPECT_NEAR(frame.center().y(), work.center().y(), (frame.height() - form->height()) / 2 + 1);

        EXPECT_EQ(QApplication::focusWidget(), textBox(form));
        EXPECT_EQ(MousePointer::get(), MousePointer::Default);
        // Tab goes text box, browse, OK, Cancel and round again.
        for (QWidget* next : {static_cast<QWidget*>(button(form, 0)), static_cast<QWidget*>(button(form, 1)),
                              static_cast<QWidget*>(button(form, 2)), static_cast<QWidget*>(textBox(form))}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        button(form, 2)->click();
    });
}

struct RefusedPath {
    const char* label;
    bool typeMissingPath;
    const QString* message;
};

class RefusedPaths : public ConverterDialog, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(RefusedPaths, SayWhyAndKeepTheDialogOpenWithTheFocusInTheTextBox) {
    putStore();
    const QString typed = GetParam().typeMissingPath ? folder() + QStringLiteral("/無い.txt") : QString();
    const bool converted = convertWith([&](frmConvert* form) {
        textBox(form)->setText(typed);
        button(form, 1)->setFocus();
        button(form, 1)->click();
        EXPECT_EQ(boxTexts(), std::vector<QString>{*GetParam().message});
        EXPECT_EQ(boxes().boxes.front().style, 48);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), textBox(form));
        EXPECT_FALSE(form->Converted());
        button(form, 2)->click();
    });
    EXPECT_FALSE(converted);
    EXPECT_EQ(storeBytes(), StoreBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaths,
                         ::testing::Values(RefusedPath{"Empty", false, &EmptyMessage},
                                           RefusedPath{"Missing", true, &MissingMessage}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConverterDialog, CancelEscapeAndTheCloseBoxChangeNothing) {
    putStore();
    const QString source = declarationFile();
    const std::vector<std::pair<const char*, std::function<void(frmConvert*)>>> ways{
        {"Cancel",
         [](frmConvert* form) {
             button(form, 2)->click();
         }},
        {"Escape",
         [](frmConvert* form) {
             QTest::keyClick(textBox(form), Qt::Key_Escape);
         }},
        {"CloseBox",
         [](frmConvert* form) {
             form->close();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const auto& close = way.second;
        bool closed = false;
        const bool converted = convertWith([&](frmConvert* form) {
            textBox(form)->setText(source);
            close(form);
            closed = !form->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(converted);
        EXPECT_EQ(storeBytes(), StoreBefore);
    }
    EXPECT_TRUE(boxes().boxes.empty());
}

TEST_F(ConverterDialog, OkWithAnExistingFileConvertsClosesAndReturnsTrue) {
    putStore();
    const QString source = declarationFile();
    const bool converted = convertWith([&](frmConvert* form) {
        textBox(form)->setText(source);
        QTest::keyClick(textBox(form), Qt::Key_Return);
    });
    EXPECT_TRUE(converted);
    EXPECT_TRUE(boxes().boxes.empty());
    EXPECT_EQ(MousePointer::get(), MousePointer::Default);
    EXPECT_EQ(frmConvert::instance(), nullptr);
    EXPECT_EQ(rows(QStringLiteral("Api")), 1);
    EXPECT_EQ(rows(QStringLiteral("Const")), 1);
    EXPECT_EQ(rows(QStringLiteral("Type")), 1);
    EXPECT_EQ(rows(QStringLiteral("TypeItem")), 2);

    // The next Convert works on a fresh dialog.
    gJet.Disconnect();
    const bool again = convertWith([](frmConvert* form) {
        EXPECT_EQ(textBox(form)->text(), QString());
        EXPECT_FALSE(form->Converted());
        button(form, 2)->click();
    });
    EXPECT_FALSE(again);
}

// A proposed file stands selected in the box: Enter converts it, and a
// key typed replaces it.
TEST_F(ConverterDialog, AProposedFileIsSelectedSoEnterTakesItAndTypingReplacesIt) {
    const QString source = declarationFile();
    QString typed;
    whenModal<frmConvert>(
        [&](frmConvert* form) {
            QLineEdit* box = textBox(form);
            EXPECT_EQ(box->text(), source);
            EXPECT_EQ(box->selectedText(), source);
            EXPECT_EQ(QApplication::focusWidget(), box);
            QTest::keyClicks(box, QStringLiteral("x"));
            typed = box->text();
            box->setText(source);
            QTest::keyClick(box, Qt::Key_Return);
        },
        true);
    EXPECT_TRUE(frmConvert::Convert(source));
    EXPECT_EQ(typed, QStringLiteral("x"));
    EXPECT_EQ(rows(QStringLiteral("Api")), 1);
}

TEST_F(ConverterDialog, TheUsersReadingIsUsedAndTheDefaultSaysWhatItLeftOut) {
    const auto settings = GuiTestApp::isolateSettings();
    const QString source =
        writeFile(QStringLiteral("forms.txt"), QByteArrayLiteral("Const A_ONE = 1\r\n"
                                                                 "Private Const A_TWO = 2\r\n"
                                                                 "Public Const A_THREE = 3\r\n"));
    const auto convertSource = [&] {
        gJet.Disconnect();
        boxes().boxes.clear();
        return convertWith([&](frmConvert* form) {
            textBox(form)->setText(source);
            button(form, 1)->click();
        });
    };
    // Nothing stored yet: the default reading, and a note on the two lines it
    // left out that names the menu item.
    ASSERT_TRUE(convertSource());
    EXPECT_EQ(rows(QStringLiteral("Const")), 1);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 64);
    EXPECT_TRUE(boxes().boxes[0].text.contains(QStringLiteral(" 2 行")));
    EXPECT_TRUE(boxes().boxes[0].text.contains(QStringLiteral("すべての書式を読む")));

    AllFormsSetting::setEnabled(true);
    ASSERT_TRUE(convertSource());
    EXPECT_EQ(rows(QStringLiteral("Const")), 3);
    EXPECT_TRUE(boxes().boxes.empty());
}

TEST_F(ConverterDialog, ASourceThatPassesTheCheckButWillNotOpenKeepsTheDialogOpen) {
    putStore();
    declarationFile();
    // A pattern finds the file, but there is no file of that very name.
    const QString pattern = folder() + QStringLiteral("/*.txt");
    const bool converted = convertWith([&](frmConvert* form) {
        textBox(form)->setText(pattern);
        QTest::mouseClick(button(form, 1), Qt::LeftButton);
        ASSERT_EQ(boxes().boxes.size(), 1u);
        EXPECT_EQ(boxes().boxes.front().style, 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Converted());
        EXPECT_EQ(QApplication::focusWidget(), textBox(form));
        button(form, 2)->click();
    });
    EXPECT_FALSE(converted);
    EXPECT_EQ(storeBytes(), StoreBefore);
}

TEST_F(ConverterDialog, ASourceWithoutDeclarationsKeepsTheStoreAndTheDialogOpen) {
    putStore();
    const QString source =
        writeFile(QStringLiteral("絵.png"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
    const bool converted = convertWith([&](frmConvert* form) {
        textBox(form)->setText(source);
        QTest::mouseClick(button(form, 1), Qt::LeftButton);
        EXPECT_EQ(boxTexts(), std::vector<QString>{ConversionRun::NothingFoundMessage});
        EXPECT_EQ(boxes().boxes.front().style, 64);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Converted());
        EXPECT_EQ(QApplication::focusWidget(), textBox(form));
        button(form, 2)->click();
    });
    EXPECT_FALSE(converted);
    EXPECT_EQ(storeBytes(), StoreBefore);
}

// Before, a full disk ended the program with a report for the developers.
// It is the user's to mend: the box says so, the store stays, and the
// dialog stays open for another go.
TEST_F(ConverterDialog, AFullDiskIsSaidToBeTheUsersToMendAndKeepsTheStoreAndTheDialog) {
    QString small;
    switch (TestSupport::rerunInSmallFileSystem("256k", &small)) {
    case TestSupport::SmallFileSystem::Done:
        return;
    case TestSupport::SmallFileSystem::Impossible:
        GTEST_SKIP() << "no small file system of our own here: " << small.toStdString();
    case TestSupport::SmallFileSystem::Inside:
        break;
    }
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "Public Const BIG" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\r\n";
    const QString source = writeFile(QStringLiteral("big.txt"), text);
    gMdbPath = small + QStringLiteral("/Vorquel.mdb");
    {
        QFile store(gMdbPath);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(StoreBefore);
    }
    const bool converted = convertWith([&](frmConvert* form) {
        textBox(form)->setText(source);
        QTest::mouseClick(button(form, 1), Qt::LeftButton);
        ASSERT_EQ(boxes().boxes.size(), 1u);
        const QString said = boxes().boxes.front().text;
        EXPECT_TRUE(said.contains(QStringLiteral("ﾃﾞｨｽｸがいっぱいで"))) << said.toStdString();
        EXPECT_TRUE(said.contains(gMdbPath)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("ｼｽﾃﾑｴﾗｰ"))) << said.toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Converted());
        EXPECT_EQ(QApplication::focusWidget(), textBox(form));
        button(form, 2)->click();
    });
    EXPECT_FALSE(converted);
    EXPECT_EQ(storeBytes(), StoreBefore);
    EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vorquel.mdb")});
}

TEST_F(ConverterDialog, DevicesAndPipesAreRefusedAsTheCommandLineRefusesThem) {
    putStore();
    const QString fifo = folder() + QStringLiteral("/pipe.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& typed : {QStringLiteral("/dev/zero"), fifo}) {
        boxes().boxes.clear();
        const bool converted = convertWith([&](frmConvert* form) {
            textBox(form)->setText(typed);
            button(form, 1)->click();
            EXPECT_EQ(boxTexts(), std::vector<QString>{MissingMessage}) << typed.toStdString();
            EXPECT_TRUE(form->isVisible());
            button(form, 2)->click();
        });
        EXPECT_FALSE(converted);
        EXPECT_EQ(storeBytes(), StoreBefore);
    }
}

TEST_F(ConverterDialog, BlanksAreTestedAsTypedAndTrimmedOnLeavingTheTextBox) {
    const QString source = declarationFile();
    const QString padded = QStringLiteral("  ") + source + QStringLiteral(" \u3000");
    const bool converted = convertWith([&](frmConvert* form) {
        QLineEdit* box = textBox(form);
        box->insert(padded); // as typed: QTest types ASCII only
        // Enter presses OK while the focus stays put, so the blanks count.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(boxTexts(), std::vector<QString>{MissingMessage});
        EXPECT_EQ(box->text(), padded);
        EXPECT_EQ(QApplication::focusWidget(), box);

        // Leaving trims; coming back by Tab or by a click selects it all.
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->text(), source);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(box->selectedText(), source);
        button(form, 0)->setFocus();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, box->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), source);

        QTest::mouseClick(button(form, 1), Qt::LeftButton);
    });
    EXPECT_TRUE(converted);
}

TEST_F(ConverterDialog, BrowseFillsInTheChosenPathOrLeavesTheTextAlone) {
    const QString source = declarationFile();
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        QString afterBrowse;
        convertWith([&](frmConvert* form) {
            textBox(form)->setText(QStringLiteral("earlier text"));
            whenModal<QFileDialog>([&](QFileDialog* open) {
                EXPECT_EQ(open->parentWidget(), form);
                EXPECT_EQ(open->windowTitle(), QStringLiteral("Win32 API 定義ﾌｧｲﾙ"));
                EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
                // The build tree holds the shipped file beside this test's
                // folder once it has been generated.
                const QString shipped = ShippedFile::folder();
                EXPECT_EQ(QFileInfo(open->directory().path()).canonicalFilePath(),
                          QFileInfo(shipped.isEmpty() ? QDir::currentPath() : shipped).canonicalFilePath());
                if (choose) {
                    ModalDriver::choose(open, source);
                } else {
                    open->reject();
                }
            });
            button(form, 0)->click();
            afterBrowse = textBox(form)->text();
            button(form, 2)->click();
        });
        EXPECT_EQ(afterBrowse, choose ? source : QStringLiteral("earlier text"));
    }
}

TEST_F(ConverterDialog, AnErrorWhilePreparingIsReportedUnderItsNameAndEndsTheProgram) {
    // A work area too wide to centre on in twips makes the centring fail.
    Screen::setWorkAreaSource([] { return std::optional<PixelRect>(PixelRect{0, 0, 2000000000, 768}); });
    struct Restore {
        ~Restore() { Screen::setWorkAreaSource(nullptr); }
    } restore;
    EXPECT_THROW(frmConvert::Convert(), ProgramEnd::Ended);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    const QString report = boxes().boxes.front().text;
    EXPECT_TRUE(report.contains(QStringLiteral("[Procedure] = frmConvert.Convert"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[Code] = -2147221504"))) << report.toStdString();
    EXPECT_EQ(boxes().pointersSeen.front(), MousePointer::Default);
    EXPECT_EQ(frmConvert::instance(), nullptr);
}

} // namespace
