#include "platform/Application.h"

namespace {
QString& titleSlot() {
    static QString t;
    return t;
}
} // namespace

namespace Application {

QString title() {
    return titleSlot();
}
void setTitle(const QString& t) {
    titleSlot() = t;
}

int major() {
    return VORQUEL_VERSION_MAJOR;
}
int minor() {
    return VORQUEL_VERSION_MINOR;
}
int revision() {
    return VORQUEL_VERSION_REVISION;
}
QString versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(major())
        .arg(minor(), 2, 10, QLatin1Char('0'))
        .arg(revision(), 2, 10, QLatin1Char('0'));
}

} // namespace Application
