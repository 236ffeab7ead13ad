#include "platform/InstanceLink.h"

#include "platform/AppError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// A hand-over is one line: this prefix and the application title. Anything
// longer than this is not ours and is not read to its end.
const QByteArray Greeting = QByteArrayLiteral("vorquel-activate:");
constexpr qint64 LongestRequest = 1024;

// The first instance takes the lock before it listens; a start that lands in
// between waits this long for the socket to appear.
constexpr int ListenWaitMs = 3000;
constexpr int WriteWaitMs = 2000;

QString perUser(const QString& folder, const QString& suffix) {
    // The runtime folder is already the user's own; the user id in the name
    // keeps users apart also where a test or a fallback shares one folder.
    return QDir(folder).filePath(QStringLiteral("vorquel-%1.%2").arg(::getuid()).arg(suffix));
}

// Whether a live process holds the lock, read without touching it: taking
// it even for a moment could turn away a start that happens right then.
bool heldByLiveProcess(const QString& lockPath) {
    qint64 pid = 0;
    QString host, app;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

InstanceLink::InstanceLink(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

InstanceLink::~InstanceLink() = default;

QString InstanceLink::defaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString InstanceLink::socketPath(const QString& folder) {
    return perUser(folder, QStringLiteral("socket"));
}

bool InstanceLink::claim() {
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(perUser(m_folder, QStringLiteral("lock")));
    // Age alone never makes the lock stale: a program may run for weeks. Qt
    // still takes over a lock whose process has gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

void InstanceLink::listen(const QString& title, std::function<void()> onHandOver) {
    m_title = title;
    m_onHandOver = std::move(onHandOver);
    const QString path = socketPath(m_folder);
    // We hold the lock, so a socket file here is a crashed instance's leftover.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceLink::accept);
    // Without the socket a later start merely cannot bring us forward; this
    // instance itself runs as well as ever, so a failure here is not fatal.
    m_server->listen(path);
}

void InstanceLink::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > LongestRequest)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(LongestRequest).trimmed();
            socket->disconnectFromServer();
            if (line == Greeting + m_title.toUtf8() && m_onHandOver)
                m_onHandOver();
        });
    }
}

void InstanceLink::handOver(const QString& title, const QString& folder) {
    const QString path = socketPath(folder);
    QLocalSocket socket;
    QDeadlineTimer deadline(ListenWaitMs);
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(500))
            break;
        const auto error = socket.error();
        const bool notYet =
            error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (!notYet)
            throw AppError(static_cast<std::int32_t>(error), socket.errorString());
        // No one listening: either the first instance is still starting, or
        // there is none, or it cannot listen. Only the first is worth a wait.
        if (!heldByLiveProcess(perUser(folder, QStringLiteral("lock"))) || deadline.hasExpired())
            return;
        QThread::msleep(50);
    }
    socket.write(Greeting + title.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(WriteWaitMs) && socket.bytesToWrite() > 0)
        throw AppError(static_cast<std::int32_t>(socket.error()), socket.errorString());
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(WriteWaitMs);
}
