#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One running program per user. The first start takes a lock file in the
// user's private runtime folder and listens on a local socket beside it; a
// later start finds the lock taken and asks the first one, through the socket,
// to come to the front.
//
// The lock, not the socket, decides who runs: creating it is atomic, so two
// starts at the same moment cannot both win, and Qt recognises a lock whose
// owner has died, so a crash does not lock the user out. A socket file that a
// crash left behind is removed by the winner before it listens.
class InstanceLink : public QObject {
public:
    // folder: where the lock and the socket live; the user's runtime folder
    // (private to the user) unless a test names another.
    explicit InstanceLink(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~InstanceLink() override;

    // Takes the program for this user. False when a running instance holds it.
    bool claim();

    // In the instance that claimed: from now on a hand-over that names
    // `title` runs onHandOver; whatever else arrives is dropped.
    void listen(const QString& title, std::function<void()> onHandOver);

    // Asks the running instance whose application title is `title` to come
    // forward. Nothing happens when no instance answers. Throws AppError when
    // the request cannot be delivered to one that does.
    static void handOver(const QString& title, const QString& folder = defaultFolder());

    static QString defaultFolder();
    static QString socketPath(const QString& folder);

private:
    void accept();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_title;
    std::function<void()> m_onHandOver;
};
