#include "app/Main.h"

#include "browser/frmVorquel.h"
#include "look/LastActiveWindow.h"
#include "messages/StringTable.h"
#include "platform/Application.h"
#include "platform/InstanceLink.h"
#include "platform/ProgramEnd.h"
#include "screens/frmStartUp.h"
#include "store/ProgramStore.h"
#include "store/StoreLocation.h"
#include "winutil/CWindow.h"

#include <QCoreApplication>

#include <cstdio>

void Main() {
    Application::setTitle(LoadResString(102));

    // The link belongs to the application object, so that it lets go of the
    // lock and the socket when the program ends.
    auto* link = new InstanceLink(InstanceLink::defaultFolder(), QCoreApplication::instance());
    if (!link->claim()) {
        static CWindow handOver;
        handOver.SetActivePrevInstance();
        // The instance asked may have ended in the meantime; then nobody was
        // brought forward, and this start is the one.
        if (!link->claim())
            ProgramEnd::now(0);
        Application::setTitle(LoadResString(102));
    }
    if (!link->listen(Application::title(), LastActiveWindow::bringForward))
        std::fprintf(stderr, "vorquel: %s; running without the hand-over to later starts\n",
                     qUtf8Printable(link->problem()));

    gMdbPath = StoreLocation::storePath();

    frmStartUp::instance().OpenScreen(true);
    frmVorquel::instance().OpenScreen();
}
