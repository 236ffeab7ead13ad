#include "platform/Application.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QMessageBox>

// The window's program start arrives with the main window; until then the
// program says so and points at the command-line tool.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::setTitle(LoadResString(102));
    QMessageBox::information(
        nullptr, Application::title(),
        QStringLiteral("The main window is not built yet. Use vorquel-cli in the same folder."));
    return 0;
}
