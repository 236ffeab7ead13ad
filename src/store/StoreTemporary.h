#pragma once

#include <QString>

// The file a new store is built in before it replaces the old one: created
// in the store's own folder (a rename never crosses file systems), named
// after the store so leftovers can be told apart from other files, and held
// locked for as long as this object lives, so that another conversion into
// the same store never takes it for a leftover of a killed run.
class StoreTemporary {
public:
    // Creates and locks ".<store name>.<8 hex digits>.tmp" beside target.
    // Throws AppError naming target when the folder does not let us.
    explicit StoreTemporary(const QString& target);
    // Removes the file unless it has become the store.
    ~StoreTemporary();
    StoreTemporary(const StoreTemporary&) = delete;
    StoreTemporary& operator=(const StoreTemporary&) = delete;

    const QString& path() const { return m_path; }

    // Gives the new file the permission bits and, where the system lets us,
    // the group of the store it replaces.
    void takeOwnershipFrom(const QString& target);
    // Flushes the file's content to the disk.
    void flush();
    // Renames the file over target and flushes the folder, so the new name
    // survives a power cut. Throws AppError naming target.
    void replace(const QString& target);
    // Removes the file now.
    void remove();

    // Removes what killed runs left beside target: files of our own name
    // pattern for this store's name that no live run holds.
    static void removeLeftovers(const QString& target);
    // True when name is one of ours for the store named storeName.
    static bool isOurName(const QString& name, const QString& storeName);
    // A fresh name of that pattern beside target, a random part in it; the
    // web site's new folder is named the same way.
    static QString nameBeside(const QString& target);

private:
    QString m_target;
    QString m_path;
    int m_handle = -1;
    bool m_done = false;
};
