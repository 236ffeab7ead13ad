#pragma once

#include "platform/AppError.h"
#include "store/Database.h"
#include "store/StoreTemporary.h"

#include <QString>

#include <memory>
#include <utility>

// A new store, built completely under a temporary name beside the one it
// replaces and renamed over it only when it is whole and on the disk. Until
// then the old store stays exactly as it was: a run that is killed, runs
// out of room or is given up leaves the user's declarations where they were.
// Every store of ours is built through here; nothing else renames one.
class StoreBuild {
public:
    // Starts the build: the four tables, our mark and a new generation, in
    // one open transaction. Throws AppError naming storePath when the store
    // may not or cannot be replaced (read-only, a folder in its place, a
    // folder we cannot write).
    explicit StoreBuild(const QString& storePath);
    ~StoreBuild();
    StoreBuild(const StoreBuild&) = delete;
    StoreBuild& operator=(const StoreBuild&) = delete;

    Database& database() { return *m_db; }
    std::uint32_t generation() const { return m_generation; }

    // Runs a step that writes into the new store. When it fails, the build is
    // given up at once (the program may end right after the report) and the
    // error comes back naming the store rather than the temporary file.
    template <typename Step> void fill(Step&& step) {
        try {
            std::forward<Step>(step)();
        } catch (const AppError& e) {
            abandon(e);
        }
    }

    // Commits, flushes the file, renames it over the store and flushes the
    // folder. Throws AppError naming the store; the old one is then intact.
    void commit();

    // Drops the new store; the old one stays as it was.
    void discard();

    // Whether the error says the disk is full. Every error out of fill() and
    // commit() that does comes with the number SystemError::DiskFull.
    static bool isDiskFull(const AppError& error);

    // The file that is replaced: the store path with every symbolic link
    // followed, so a link stays a link and its target gets the new store.
    static QString resolve(const QString& storePath);

private:
    [[noreturn]] void abandon(const AppError& error);

    QString m_storePath;
    QString m_target;
    std::uint32_t m_generation = 0;
    std::unique_ptr<StoreTemporary> m_file;
    std::unique_ptr<Database> m_db;
};
