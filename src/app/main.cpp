#include "app/Main.h"
#include "app/ProgramApplication.h"
#include "app/WindowCommandLine.h"
#include "look/DesktopLook.h"
#include "look/LastActiveWindow.h"
#include "look/QtMessagePresenter.h"
#include "look/QtMousePointer.h"
#include "platform/AppError.h"
#include "platform/MessagePresenter.h"
#include "platform/ProgramEnd.h"
#include "platform/XdgFolders.h"

#include <memory>
#include <optional>

int main(int argc, char** argv) {
    XdgFolders::ignoreRelative();
    if (const std::optional<int> status = WindowCommandLine::answer(argc, argv))
        return *status;
    if (!WindowCommandLine::displayNamed(argc, argv))
        return 1;
    ProgramApplication* app = nullptr;
    {
        WindowCommandLine::DisplayConnectionGuard guard;
        app = new ProgramApplication(argc, argv);
    }
    // The program ends only through ProgramEnd: after the confirmed close, at
    // the end of the session, after a system-error report, or in a second start.
    app->setQuitOnLastWindowClosed(false);

    // Ending at once still destroys the application object first: on X11 the
    // clipboard's text lives in this process, and only then does Qt hand it to
    // a clipboard manager, so that what Copy put there outlives the program.
    // Windows are not closed and no event is handled any more.
    ProgramEnd::setEnder([app](int) {
        static bool ending = false;
        if (!ending) {
            ending = true;
            delete app;
        }
    });

    DesktopLook::install();
    Messages::setPresenter(std::make_unique<QtMessagePresenter>());
    QtMousePointer::install();
    LastActiveWindow::install();

    try {
        Main();
    } catch (const AppError& e) {
        ProgramApplication::untrapped(e.number, e.description);
    }
    ProgramEnd::now(app->exec());
}
