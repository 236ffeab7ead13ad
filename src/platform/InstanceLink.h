#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LiveLock;
class QLocalServer;

// One running program per user. The first start takes a lock in a folder
// private to the user and listens on a local socket beside it; a later start
// finds the lock taken and asks the first one, through the socket, to come to
// the front.
//
// The lock, not the socket, decides who runs, and only a live process holds
// it: a crash, a damaged lock file or a left-over socket does not lock the
// user out. Whatever keeps the lock from working (no private folder, a lock
// that cannot be made, a socket that cannot listen) makes this start the one
// instance, without the hand-over, rather than no instance at all.
class InstanceLink : public QObject {
public:
    // folder: where the lock and the socket live; the user's private folder
    // for them unless a test names another. Empty: there is none.
    explicit InstanceLink(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~InstanceLink() override;

    // Takes the program for this user. False only when a running instance
    // holds it; true also when the lock cannot be used (see problem()).
    bool claim();

    // In the instance that claimed: from now on a hand-over that names
    // `title` runs onHandOver; whatever else arrives is dropped. False when
    // later starts cannot reach this one (see problem()).
    bool listen(const QString& title, std::function<void()> onHandOver);

    // Why the lock or the hand-over does not work here; empty when both do.
    QString problem() const { return m_problem; }

    // Asks the running instance whose application title is `title` to come
    // forward. Nothing happens when no instance answers. Throws AppError when
    // the request cannot be delivered to one that does.
    static void handOver(const QString& title, const QString& folder = defaultFolder());

    // PrivateFolder::forRuntimeFiles(): the session's runtime folder, or one
    // of the program's own under the user's cache folder.
    static QString defaultFolder();
    static QString socketPath(const QString& folder);

private:
    void accept();

    QString m_folder;
    std::unique_ptr<LiveLock> m_lock;
    QString m_problem;
    QLocalServer* m_server = nullptr;
    QString m_title;
    std::function<void()> m_onHandOver;
};
