#include "support/StoreFixture.h"

#include "browser/ClipboardCopy.h"
#include "lookup/ClipList.h"
#include "lookup/Lookup.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace BrowserTest;

namespace {

class Clipboard : public StoreFixture {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_clipboard_copy";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
};

TEST_F(Clipboard, CopyPutsTheTextOnTheClipboardAndAnEmptyListLeavesIt) {
    buildStore();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("held before"));

    ClipList clips;
    // The path the window's Copy button takes.
    EXPECT_FALSE(clips.CopyDefinitions(Lookup::standardTableNames(), ClipboardCopy::putText));
    EXPECT_EQ(clipboard->text(), QStringLiteral("held before"));

    clips.append(clipped(QStringLiteral("WM_CLOSE"), WmCloseId * 10 + 1));
    EXPECT_TRUE(clips.CopyDefinitions(Lookup::standardTableNames(), ClipboardCopy::putText));
    EXPECT_EQ(clipboard->text(), QStringLiteral("Public Const WM_CLOSE = &H10\r\n"));
}

} // namespace
