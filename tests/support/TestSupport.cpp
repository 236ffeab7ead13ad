#include "support/TestSupport.h"

#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/ErrorState.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"

#include <QFile>

namespace TestSupport {

int RecordingPresenter::show(const MessageBoxRequest& box) {
    boxes.push_back(box);
    pointersSeen.push_back(MousePointer::get());
    if (answers.empty())
        return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void ProgramFixture::SetUp() {
    auto presenter = std::make_unique<RecordingPresenter>();
    m_presenter = presenter.get();
    Messages::setPresenter(std::move(presenter));
    ProgramEnd::throwOnEnd();
    Application::setTitle(QStringLiteral("Vorquel"));
    MousePointer::set(MousePointer::Default);
    ErrorState::clear();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    gJet.Disconnect();
    gMdbPath = m_dir->filePath(QStringLiteral("Vorquel.mdb"));
}

void ProgramFixture::TearDown() {
    gJet.Disconnect();
    Messages::setPresenter(nullptr);
    ProgramEnd::setEnder(nullptr);
    MousePointer::set(MousePointer::Default);
    m_dir.reset();
}

QString ProgramFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QString sharedDeclarationFile() {
    // A worktree beside the main checkout names the shared folder here.
    const QString folder = qEnvironmentVariableIsSet("VORQUEL_SHARED_DATA")
                               ? qEnvironmentVariable("VORQUEL_SHARED_DATA")
                               : QStringLiteral(VORQUEL_SHARED_DATA);
    return folder + QStringLiteral("/win32api_vb6.txt");
}

} // namespace TestSupport
