#include "find/NamesLoader.h"

#include "lookup/StoreNames.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace {

std::function<void()>& gate() {
    static std::function<void()> g;
    return g;
}

} // namespace

NamesLoader::NamesLoader(QObject* parent, Done done) : QObject(parent), m_done(std::move(done)) {}

NamesLoader::~NamesLoader() {
    for (QThread* t : m_threads) {
        t->disconnect(this);
        t->wait();
        delete t;
    }
}

void NamesLoader::setGate(std::function<void()> g) {
    gate() = std::move(g);
}

void NamesLoader::start(const QString& path, const Lookup::TableNameList& tables) {
    // Everything the thread reads is copied here, before it starts; the
    // result is written only by the thread and read only after it ended.
    auto read = std::make_shared<Read>();
    QThread* thread = QThread::create([read, path, tables, hold = gate()] {
        try {
            read->names = StoreNames::loadFile(path, tables, hold);
        } catch (const AppError& e) {
            read->names.reset();
            read->error = e;
        } catch (const std::bad_alloc&) {
            read->names.reset();
            read->error = AppError(7, QStringLiteral("メモリが不足しています。"));
        }
    });
    m_threads.push_back(thread);
    m_current = thread;
    connect(thread, &QThread::finished, this, [this, thread, read] {
        m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), thread), m_threads.end());
        thread->deleteLater();
        if (thread != m_current)
            return;
        m_current = nullptr;
        m_done(std::move(*read));
    });
    thread->start(QThread::LowPriority);
}
