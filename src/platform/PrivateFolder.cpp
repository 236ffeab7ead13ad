#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PrivateFolder {

#ifdef Q_OS_UNIX

bool isPrivate(const QString& path) {
    struct stat st {};
    // lstat: a link in the user's name may point into a folder that others write.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool make(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return isPrivate(path);
}

QString forRuntimeFiles() {
    // The session's runtime folder is made by the system for this user alone;
    // it is only trusted once it has been seen to be so.
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivate(runtime))
        return runtime;
    // Not /tmp: a name there can be taken first by anyone. The host name keeps
    // apart the machines that share one home folder, whose sockets cannot
    // reach each other.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString own = QDir(cache).filePath(QStringLiteral("vorquel/run-") + QSysInfo::machineHostName());
    return make(own) ? own : QString();
}

#else

// The per-user folders of other systems are closed to other users already.
bool isPrivate(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
}

bool make(const QString& path) {
    return !path.isEmpty() && QDir().mkpath(path) && isPrivate(path);
}

QString forRuntimeFiles() {
    const QString local = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return make(local) ? local : QString();
}

#endif

} // namespace PrivateFolder
