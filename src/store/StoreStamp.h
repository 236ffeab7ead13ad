#pragma once

#include <QString>

#include <cstdint>

// Tells one store file from another without opening it through SQLite, so a
// window can notice cheaply that the store was rebuilt or removed under it.
//
// Every store this program builds carries our application id in its header
// and a generation (SQLite's user_version) that is new at every rebuild.
// Stores made by earlier builds have neither; for them the file's size and
// modification time stand in for the generation.
struct StoreStamp {
    // "VQRL": marks a file as a declaration store of ours.
    static constexpr std::uint32_t ApplicationId = 0x5651524C;

    bool exists = false;
    bool isSqlite = false;
    std::uint32_t applicationId = 0;
    std::uint32_t generation = 0;
    qint64 size = -1;
    qint64 modifiedMs = 0;

    // Reads the header of the file at path; a missing or unreadable file gives
    // a stamp with exists false. Never throws.
    static StoreStamp read(const QString& path);

    // A generation for a store about to be built: non-zero, and different from
    // the one before with overwhelming likelihood.
    static std::uint32_t newGeneration();

    bool isOurs() const { return isSqlite && applicationId == ApplicationId; }

    // True when both stamps name the same build of the store.
    bool sameStoreAs(const StoreStamp& other) const;
};
