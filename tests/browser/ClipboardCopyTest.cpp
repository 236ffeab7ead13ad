#include "BrowserFixture.h"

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
    EXPECT_FALSE(ClipboardCopy::CopyDefinitions(clips, Lookup::standardTableNames()));
    EXPECT_EQ(clipboard->text(), QStringLiteral("held before"));

    clips.append(ListEntry{QStringLiteral("WM_CLOSE"), WmCloseId * 10 + 1});
    EXPECT_TRUE(ClipboardCopy::CopyDefinitions(clips, Lookup::standardTableNames()));
    EXPECT_EQ(clipboard->text(), QStringLiteral("Public Const WM_CLOSE = &H10\r\n"));
}

} // namespace
