// Prints where the store would live for the folders given, as the user who
// runs it sees them: PROGRAM INSTALLED-BIN PER-USER.
#include "store/StoreLocation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4)
        return 2;
    const QString path = StoreLocation::storePathFor({a[1], a[2], a[3]});
    std::fputs(path.toUtf8().append('\n').constData(), stdout);
    return 0;
}
