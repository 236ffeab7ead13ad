#pragma once

#include "lookup/Lookup.h"
#include "lookup/NameMatcher.h"
#include "platform/AppError.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QThread;

// Reads the names index of a store on a thread of its own, through its own
// read-only connection, so that the window stays responsive while tens of
// thousands of declarations are read. The finished index comes back on the
// owner's thread, moved, never shared.
class NamesLoader : public QObject {
    Q_OBJECT
public:
    struct Read {
        std::optional<NameMatcher> names;
        std::optional<AppError> error;
    };
    using Done = std::function<void(Read)>;

    NamesLoader(QObject* parent, Done done);
    // Waits for reads still running: they hold a connection and our tables.
    ~NamesLoader() override;

    // Starts reading the store at path. A read still running is forgotten:
    // its result is dropped when it ends.
    void start(const QString& path, const Lookup::TableNameList& tables);
    bool loading() const { return m_current != nullptr; }

    // Runs on the reading thread once the read has begun on the store it
    // opened and before the names are read. Tests hold the read there.
    static void setGate(std::function<void()> gate);

private:
    Done m_done;
    QThread* m_current = nullptr;
    std::vector<QThread*> m_threads;
};
