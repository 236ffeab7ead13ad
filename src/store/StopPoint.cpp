#include "store/StopPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

QByteArray asked() {
    return qgetenv("VORQUEL_STOP_AT");
}

} // namespace

namespace StopPoint {

void reach(const char* name) {
    if (asked() == name)
        now();
}

std::int64_t recordLimit() {
    const QByteArray value = asked();
    if (!value.startsWith("record:"))
        return -1;
    bool ok = false;
    const qlonglong n = value.mid(7).toLongLong(&ok);
    return ok && n > 0 ? n : -1;
}

void now() {
#ifdef Q_OS_UNIX
    std::raise(SIGKILL);
#endif
    std::_Exit(137);
}

} // namespace StopPoint
