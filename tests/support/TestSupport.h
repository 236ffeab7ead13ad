#pragma once

#include "platform/MessagePresenter.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace TestSupport {

// Records every box and answers from a queue (OK when the queue is empty).
class RecordingPresenter : public MessagePresenter {
public:
    int show(const MessageBoxRequest& box) override;

    std::vector<MessageBoxRequest> boxes;
    std::vector<int> pointersSeen; // the mouse pointer while each box was open
    std::deque<int> answers;
};

// Installs a RecordingPresenter, makes ending the program throw
// ProgramEnd::Ended, sets the application title, points gMdbPath into a
// fresh temporary folder, and undoes all that afterwards.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingPresenter& boxes() { return *m_presenter; }
    QString folder() const { return m_dir->path(); }
    // Writes bytes to a file in the temporary folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    RecordingPresenter* m_presenter = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The real-world declaration file in the shared data folder.
QString sharedDeclarationFile();

// Root ignores permissions, so a test about a folder or file the user may not
// write must run as someone else. Run as root, this runs the current test
// again in a child process as user nobody (with a fresh HOME of its own),
// reports the child's failures as the test's and returns true: the caller
// returns at once. Run as anyone else it returns false and the caller goes
// on. It never skips: where the child cannot be started the test fails.
bool reranAsUnprivileged();

// A full disk needs a file system of our own. Run as root, this runs the
// current test again in a child process with a private mount namespace where
// a tmpfs of the given size (as mount takes it: "256k") is mounted, reports
// the child's failures as the test's and returns Done: the caller returns at
// once. In that child it gives the mount point in folder and returns Inside.
// Where no such mount can be made (not root, or mounting refused) it returns
// Impossible, with the reason in folder: the caller skips.
enum class SmallFileSystem { Inside, Done, Impossible };
SmallFileSystem rerunInSmallFileSystem(const char* size, QString* folder);

} // namespace TestSupport
