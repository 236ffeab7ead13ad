#include "platform/LiveLock.h"

#include <QFile>

#include <utility>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

#if defined(Q_OS_LINUX)

// Open-file-description locks: held per opening, not per process, so two
// locks in one process contend as two processes would, and closing another
// descriptor of the same file does not drop the lock. A lock can be tested
// without being taken.
struct LiveLock::Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

QString systemError(const QString& path) {
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

LiveLock::LiveLock(QString path) : m_path(std::move(path)) {}

LiveLock::~LiveLock() = default;

LiveLock::Result LiveLock::tryTake() {
    if (m_handle)
        return Result::Taken;
    auto handle = std::make_unique<Handle>();
    // No following a link: the file is ours only if it really lies in our folder.
    handle->fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (handle->fd < 0) {
        m_error = systemError(m_path);
        return Result::Failed;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(handle->fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return Result::HeldByOther;
        m_error = systemError(m_path);
        return Result::Failed;
    }
    m_handle = std::move(handle);
    return Result::Taken;
}

bool LiveLock::isHeld(const QString& path) {
    Handle handle;
    handle.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (handle.fd < 0)
        return false;
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(handle.fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

#else

// Elsewhere Qt's lock file stands in; it recognises a lock whose process has
// ended by the process id written in it.
struct LiveLock::Handle {
    QLockFile file;
    explicit Handle(const QString& path) : file(path) { file.setStaleLockTime(0); }
};

LiveLock::LiveLock(QString path) : m_path(std::move(path)) {}

LiveLock::~LiveLock() = default;

LiveLock::Result LiveLock::tryTake() {
    if (m_handle)
        return Result::Taken;
    auto handle = std::make_unique<Handle>(m_path);
    if (handle->file.tryLock(0)) {
        m_handle = std::move(handle);
        return Result::Taken;
    }
    if (handle->file.error() == QLockFile::LockFailedError)
        return Result::HeldByOther;
    m_error = m_path;
    return Result::Failed;
}

bool LiveLock::isHeld(const QString& path) {
    LiveLock probe(path);
    return probe.tryTake() == Result::HeldByOther;
}

#endif
