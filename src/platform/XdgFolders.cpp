#include "platform/XdgFolders.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

bool isAbsolute(const QByteArray& path) {
    return path.startsWith('/');
}

} // namespace

namespace XdgFolders {

void ignoreRelative() {
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty() && !isAbsolute(value))
            qunsetenv(name);
    }
    for (const char* name : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        const QList<QByteArray> entries = qgetenv(name).split(':');
        QList<QByteArray> kept;
        for (const QByteArray& entry : entries)
            if (isAbsolute(entry))
                kept << entry;
        if (kept.size() == entries.size())
            continue;
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
}

} // namespace XdgFolders
