#include "platform/InstanceLink.h"

#include "platform/AppError.h"
#include "platform/LiveLock.h"
#include "platform/PrivateFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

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
    // The folder is the user's own already; the user id in the name is for a
    // test that names a folder of its own.
    return QDir(folder).filePath(QStringLiteral("vorquel-%1.%2").arg(::getuid()).arg(suffix));
}

} // namespace

InstanceLink::InstanceLink(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

InstanceLink::~InstanceLink() = default;

QString InstanceLink::defaultFolder() {
    return PrivateFolder::forRuntimeFiles();
}

QString InstanceLink::socketPath(const QString& folder) {
    return perUser(folder, QStringLiteral("socket"));
}

bool InstanceLink::claim() {
    if (m_folder.isEmpty()) {
        m_problem = QStringLiteral("no folder private to this user for the single-instance lock");
        return true;
    }
    auto lock = std::make_unique<LiveLock>(perUser(m_folder, QStringLiteral("lock")));
    switch (lock->tryTake()) {
    case LiveLock::Result::Taken:
        m_lock = std::move(lock);
        return true;
    case LiveLock::Result::HeldByOther:
        return false;
    case LiveLock::Result::Failed:
        break;
    }
    m_problem = QStringLiteral("cannot take the single-instance lock: ") + lock->error();
    return true;
}

bool InstanceLink::listen(const QString& title, std::function<void()> onHandOver) {
    // Without the lock a socket here could be another instance's, also
    // running without a lock; listening would take it over.
    if (!m_lock)
        return false;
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
    if (m_server->listen(path))
        return true;
    m_problem = QStringLiteral("cannot listen for later starts at ") + path + QStringLiteral(": ") +
                m_server->errorString();
    return false;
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
    if (folder.isEmpty())
        return;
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
        if (!LiveLock::isHeld(perUser(folder, QStringLiteral("lock"))) || deadline.hasExpired())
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
