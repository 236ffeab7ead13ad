#pragma once

#include <QString>

#include <memory>

// A lock on a file that only a running process can hold: the system lets go of
// it when the holder ends, however it ends. Nothing written in the file counts,
// so a damaged or planted file cannot make the lock look taken.
class LiveLock {
public:
    enum class Result {
        Taken,       // this object holds the lock now
        HeldByOther, // a live process (or another LiveLock) holds it
        Failed,      // the lock file cannot be opened or locked; see error()
    };

    explicit LiveLock(QString path);
    ~LiveLock();
    LiveLock(const LiveLock&) = delete;
    LiveLock& operator=(const LiveLock&) = delete;

    // Never waits.
    Result tryTake();
    QString error() const { return m_error; }

    // Whether someone holds the lock at path, found out without taking it even
    // for a moment: a look that took it could turn away a start that tries
    // right then.
    static bool isHeld(const QString& path);

private:
    struct Handle;
    QString m_path;
    std::unique_ptr<Handle> m_handle;
    QString m_error;
};
