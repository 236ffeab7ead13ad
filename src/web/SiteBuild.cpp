#include "web/SiteBuild.h"

#include "platform/AppError.h"
#include "platform/SystemError.h"
#include "store/StopPoint.h"
#include "store/StoreTemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The site folder as it lies on the disk: a link to it is the user's way of
// naming it and is followed; links among its parents too, so that the new
// site is built on the same file system and the swap can be made.
QString resolveFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(clean);
    if (info.exists() && info.isDir())
        return info.canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? clean : parent + QLatin1Char('/') + info.fileName();
}

// Removes a folder of ours and everything in it; a link inside is removed,
// never followed.
void removeTree(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.isSymLink() || info.exists())
        QFile::remove(path);
}

} // namespace

SiteBuild::SiteBuild(const QString& folder) : m_folder(resolveFolder(folder)) {
    if (!QDir().mkpath(QFileInfo(m_folder).absolutePath()))
        throw AppError(SystemError::PathFileAccessError,
                       QStringLiteral("cannot create the folder %1").arg(QFileInfo(m_folder).absolutePath()));
    lock();
    // Whatever killed runs left beside the folder: no one else can be
    // building into it while we hold it.
    const QFileInfo info(m_folder);
    const QDir parent(info.absolutePath());
    const QStringList names = parent.entryList(QDir::Dirs | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names)
        if (StoreTemporary::isOurName(name, info.fileName()))
            removeTree(parent.filePath(name));
    makeTemporary();
}

SiteBuild::~SiteBuild() {
    if (!m_temporary.isEmpty())
        removeTree(m_temporary);
#ifdef Q_OS_UNIX
    if (m_lock >= 0)
        ::close(m_lock);
#endif
}

void SiteBuild::fail(int error, const QString& what, const QString& relative) const {
    const QString path = relative.isEmpty() ? m_folder : m_folder + QLatin1Char('/') + relative;
    throw AppError(SystemError::number(error),
                   QStringLiteral("%1 %2: %3").arg(what, path, SystemError::describe(error)));
}

#ifdef Q_OS_UNIX

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void flushFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems cannot flush a folder; the names are in place all the same.
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes all of bytes to fd; false with errno set when it cannot.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

void SiteBuild::lock() {
    const QByteArray name = QFile::encodeName(m_folder);
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
            fail(errno, QStringLiteral("cannot create the folder"), {});
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            fail(errno, QStringLiteral("cannot open the folder"), {});
        int held = ::flock(fd, LOCK_EX | LOCK_NB);
        while (held != 0 && errno == EINTR)
            held = ::flock(fd, LOCK_EX | LOCK_NB);
        if (held != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                break;
            fail(error, QStringLiteral("cannot hold the folder"), {});
        }
        // A run that held the folder before us may have swapped its site in
        // between our open and our lock: what we hold is then its old site.
        struct stat byHandle = {};
        struct stat byName = {};
        if (::fstat(fd, &byHandle) == 0 && ::lstat(name.constData(), &byName) == 0 &&
            sameFile(byHandle, byName)) {
            m_lock = fd;
            return;
        }
        ::close(fd);
    }
    throw AppError(
        SystemError::PathFileAccessError,
        QStringLiteral("another vorquel-cli web is writing into %1; run this one again when it has "
                       "finished")
            .arg(m_folder));
}

void SiteBuild::makeTemporary() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = StoreTemporary::nameBeside(m_folder);
        // Closed to others until it is whole; it gets the site folder's own
        // permissions just before the swap.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            m_temporary = path;
            m_written << path;
            return;
        }
        if (errno != EEXIST)
            fail(errno, QStringLiteral("cannot create a folder beside"), {});
    }
    fail(EEXIST, QStringLiteral("cannot create a folder beside"), {});
}

void SiteBuild::writeFile(const QString& relative, const QByteArray& bytes) {
    // The page's folders are one level deep; each is made once.
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        const QString folder = m_temporary + QLatin1Char('/') + relative.left(slash);
        if (!m_written.contains(folder)) {
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
                fail(errno, QStringLiteral("cannot create the folder"), relative.left(slash));
            m_written << folder;
        }
    }
    const QByteArray path = QFile::encodeName(m_temporary + QLatin1Char('/') + relative);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(errno, QStringLiteral("cannot write"), relative);
    errno = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error, QStringLiteral("cannot write"), relative);
    }
    if (::close(fd) != 0)
        fail(errno, QStringLiteral("cannot write"), relative);
}

namespace {

// Copies one entry of the old site into the new one as it is; errno is set
// when it returns false.
bool carry(const QByteArray& from, const QByteArray& to) {
    struct stat st = {};
    if (::lstat(from.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(static_cast<qsizetype>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(from.constData(), target.data(), static_cast<size_t>(target.size()));
        if (n < 0)
            return false;
        target.truncate(n);
        return ::symlink(target.constData(), to.constData()) == 0;
    }
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to.constData(), st.st_mode & 07777) != 0)
            return false;
        const QStringList names =
            QDir(QFile::decodeName(from))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::NoSort);
        for (const QString& name : names)
            if (!carry(from + '/' + QFile::encodeName(name), to + '/' + QFile::encodeName(name)))
                return false;
        return true;
    }
    // A pipe or a device is no content of a page: it stays behind.
    if (!S_ISREG(st.st_mode))
        return true;
    // One file under two names costs no room; where a link cannot be made,
    // a copy.
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out =
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, QByteArray::fromRawData(buffer, n))) {
            ok = false;
            break;
        }
    }
    const int error = errno;
    ::close(in);
    if (::close(out) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

} // namespace

void SiteBuild::keepOthers(const QStringList& own) {
    const QStringList names = QDir(m_folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names) {
        if (own.contains(name))
            continue;
        if (!carry(QFile::encodeName(m_folder + QLatin1Char('/') + name),
                   QFile::encodeName(m_temporary + QLatin1Char('/') + name)))
            fail(errno, QStringLiteral("cannot keep"), name);
    }
}

void SiteBuild::commit() {
    struct stat old = {};
    if (::fstat(m_lock, &old) == 0)
        ::chmod(QFile::encodeName(m_temporary).constData(), old.st_mode & 07777);
    for (const QString& folder : m_written)
        flushFolder(folder);
    StopPoint::reach("site-before-swap");

    const QByteArray site = QFile::encodeName(m_folder);
    const QByteArray fresh = QFile::encodeName(m_temporary);
    bool swapped = false;
#ifdef RENAME_EXCHANGE
    // One step: the name never lacks a site, not even for a moment.
    if (::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, site.constData(), RENAME_EXCHANGE) == 0)
        swapped = true;
    else if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        fail(errno, QStringLiteral("cannot replace the page in"), {});
#endif
    if (!swapped) {
        // Where the system cannot exchange two names: the old site steps
        // aside, the new one takes its name, and the old one comes back when
        // that fails. Only a kill between the two renames leaves the name
        // without a site (the old one then waits under a name beside it).
        const QString aside = StoreTemporary::nameBeside(m_folder);
        if (::rename(site.constData(), QFile::encodeName(aside).constData()) != 0)
            fail(errno, QStringLiteral("cannot replace the page in"), {});
        if (::rename(fresh.constData(), site.constData()) != 0) {
            const int error = errno;
            ::rename(QFile::encodeName(aside).constData(), site.constData());
            fail(error, QStringLiteral("cannot replace the page in"), {});
        }
        m_temporary = aside;
    }
    flushFolder(QFileInfo(m_folder).absolutePath());
    // The old site, now under the temporary name, goes; the destructor
    // removes it.
}

#else

// Elsewhere the site folder is not held, and the swap is two renames.
void SiteBuild::lock() {
    QDir().mkpath(m_folder);
}

void SiteBuild::makeTemporary() {
    const QString path = StoreTemporary::nameBeside(m_folder);
    if (!QDir().mkdir(path))
        throw AppError(SystemError::PathFileAccessError,
                       QStringLiteral("cannot create a folder beside %1").arg(m_folder));
    m_temporary = path;
}

void SiteBuild::writeFile(const QString& relative, const QByteArray& bytes) {
    const QString path = m_temporary + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw AppError(SystemError::PathFileAccessError,
                       QStringLiteral("cannot write %1/%2: %3").arg(m_folder, relative, file.errorString()));
}

void SiteBuild::keepOthers(const QStringList& own) {
    const QStringList names = QDir(m_folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names)
        if (!own.contains(name) &&
            !QFile::copy(m_folder + QLatin1Char('/') + name, m_temporary + QLatin1Char('/') + name))
            throw AppError(SystemError::PathFileAccessError,
                           QStringLiteral("cannot keep %1/%2").arg(m_folder, name));
}

void SiteBuild::commit() {
    const QString aside = StoreTemporary::nameBeside(m_folder);
    if (!QDir().rename(m_folder, aside))
        throw AppError(SystemError::PathFileAccessError,
                       QStringLiteral("cannot replace the page in %1").arg(m_folder));
    if (!QDir().rename(m_temporary, m_folder)) {
        QDir().rename(aside, m_folder);
        throw AppError(SystemError::PathFileAccessError,
                       QStringLiteral("cannot replace the page in %1").arg(m_folder));
    }
    m_temporary = aside;
}

#endif
