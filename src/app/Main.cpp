#include "app/Main.h"

#include "app/Globals.h"
#include "platform/InstanceLink.h"
#include "platform/LastActiveWindow.h"
#include "browser/frmVorquel.h"
#include "platform/Application.h"
#include "platform/ProgramEnd.h"
#include "resources/StringTable.h"
#include "screens/frmStartUp.h"
#include "store/StoreLocation.h"
#include "winutil/CWindow.h"

#include <QCoreApplication>

void Main() {
    Application::setTitle(LoadResString(102));

    // The link belongs to the application object, so that it lets go of the
    // lock and the socket when the program ends.
    auto* link = new InstanceLink(InstanceLink::defaultFolder(), QCoreApplication::instance());
    if (!link->claim()) {
        static CWindow handOver;
        handOver.SetActivePrevInstance();
        ProgramEnd::now(0);
    }
    link->listen(Application::title(), LastActiveWindow::bringForward);

    gMdbPath = StoreLocation::storePath();

    frmStartUp::instance().OpenScreen(true);
    frmVorquel::instance().OpenScreen();
}
