#include "store/StoreTemporary.h"

#include "platform/AppError.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace {

// The old run time's numbers: the user knows them from file errors.
constexpr int PathFileAccessError = 75;
constexpr int HexDigits = 8;
const QString Suffix = QStringLiteral(".tmp");

QString prefixFor(const QString& storeName) {
    return QLatin1Char('.') + storeName + QLatin1Char('.');
}

[[noreturn]] void fail(int number, const QString& what, const QString& target, const QString& cause) {
    throw AppError(number, QStringLiteral("%1: %2 (%3)").arg(what, target, cause));
}

#ifdef Q_OS_UNIX
QString systemMessage(int error) {
    return SystemError::describe(error);
}

int openLocked(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Read-write and exclusive: a name that already exists is some other
    // run's. The mode is what a new file gets anyway, under the umask.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    // A file system without flock leaves the file unlocked: a clean-up there
    // cannot lock it either, and so leaves it alone.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Between creating and locking, a clean-up in another process may have
    // taken the file for a leftover and removed it; then start afresh under a
    // new name rather than build a store nobody can find.
    struct stat byHandle = {};
    struct stat byName = {};
    if (::fstat(fd, &byHandle) != 0 || ::stat(name.constData(), &byName) != 0 ||
        byHandle.st_ino != byName.st_ino || byHandle.st_dev != byName.st_dev) {
        ::close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
}
#endif

} // namespace

bool StoreTemporary::isOurName(const QString& name, const QString& storeName) {
    const QString prefix = prefixFor(storeName);
    if (!name.startsWith(prefix) || !name.endsWith(Suffix) ||
        name.size() != prefix.size() + HexDigits + Suffix.size())
        return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + HexDigits; ++i) {
        const QChar c = name[i];
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

QString StoreTemporary::nameBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + prefixFor(info.fileName()) +
           QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), HexDigits, 16, QLatin1Char('0')) +
           Suffix;
}

StoreTemporary::StoreTemporary(const QString& target) : m_target(target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_path = nameBeside(target);
#ifdef Q_OS_UNIX
        m_handle = openLocked(m_path);
        if (m_handle >= 0)
            return;
        const int error = errno;
        if (error == EEXIST || error == EAGAIN)
            continue;
        fail(SystemError::number(error), QStringLiteral("保存データを作れません"), target,
             systemMessage(error));
#else
        QFile file(m_path);
        if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            // Held open without delete sharing: no other run can remove it.
            m_handle = _dup(file.handle());
            return;
        }
        if (QFileInfo::exists(m_path))
            continue;
        fail(PathFileAccessError, QStringLiteral("保存データを作れません"), target, file.errorString());
#endif
    }
    fail(PathFileAccessError, QStringLiteral("保存データを作れません"), target,
         QStringLiteral("no free temporary name"));
}

StoreTemporary::~StoreTemporary() {
    if (!m_done)
        QFile::remove(m_path);
#ifdef Q_OS_UNIX
    if (m_handle >= 0)
        ::close(m_handle);
#else
    if (m_handle >= 0)
        _close(m_handle);
#endif
}

void StoreTemporary::remove() {
    if (!m_done)
        QFile::remove(m_path);
    m_done = true;
}

void StoreTemporary::takeOwnershipFrom(const QString& target) {
#ifdef Q_OS_UNIX
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0)
        return;
    // The group first: changing it may clear set-id bits we then put back.
    // Someone else's group is not ours to give, so a refusal is no failure.
    [[maybe_unused]] const int groupRefused = ::fchown(m_handle, static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(m_handle, old.st_mode & 07777) != 0)
        fail(PathFileAccessError, QStringLiteral("保存データの属性を写せません"), target,
             systemMessage(errno));
#else
    QFile::setPermissions(m_path, QFile::permissions(target));
#endif
}

void StoreTemporary::flush() {
#ifdef Q_OS_UNIX
    if (::fsync(m_handle) != 0) {
        const int error = errno;
        fail(SystemError::number(error), QStringLiteral("保存データを書き込めません"), m_target,
             systemMessage(error));
    }
#else
    _commit(m_handle);
#endif
}

void StoreTemporary::replace(const QString& target) {
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        fail(PathFileAccessError, QStringLiteral("保存データを置き換えられません"), target,
             systemMessage(errno));
    m_done = true;
    // The rename lives in the folder: flush it too. Some file systems cannot
    // flush a folder; the store is in place all the same.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    _close(m_handle);
    m_handle = -1;
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(m_path.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec)
        fail(PathFileAccessError, QStringLiteral("保存データを置き換えられません"), target,
             QString::fromLocal8Bit(ec.message()));
    m_done = true;
#endif
}

void StoreTemporary::removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QString storeName = info.fileName();
    // No name filter: the store's own name may hold characters a filter
    // would take for wildcards.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names) {
        if (!isOurName(name, storeName))
            continue;
        const QString path = folder.filePath(name);
#ifdef Q_OS_UNIX
        // A live run holds its file locked; only a file nobody holds is a
        // leftover. It is removed while we hold the lock ourselves, so a run
        // that has just created it finds it gone and picks another name.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
#else
        // An open file cannot be removed here: a live run's file stays.
        QFile::remove(path);
#endif
    }
}
