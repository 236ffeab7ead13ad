#pragma once

#include "store/Database.h"
#include "store/Recordset.h"
#include "store/StoreBuild.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// All access to the declaration store at gMdbPath. Holds at most one
// connection; opening, querying and re-creating report their own failures
// and end the program.
class CJet {
public:
    // Recordset types of the engine that callers name.
    static constexpr std::int16_t dbOpenTable = 1;
    static constexpr std::int16_t dbOpenSnapshot = 4;

    bool FileExist(const QString& argPathName);
    // Opens the existing store unless a connection is held; returns the held one.
    Database& Connect();
    std::unique_ptr<Recordset> GetRecordset(const QString& argSource, std::int16_t argType);
    void Disconnect();
    // Starts a new store with the four tables under a temporary name beside
    // the old one, which stays as it is until the build's commit renames the
    // new one over it. Leaves no connection held. A full disk comes back as
    // AppError (StoreBuild::isDiskFull); any other failure is reported and
    // ends the program.
    [[nodiscard]] std::unique_ptr<StoreBuild> CreateMDB();

    bool isConnected() const { return m_db != nullptr; }

    // For as long as it lives, the store stays connected in one read
    // transaction, and Disconnect leaves it so: a command that reads in more
    // than one step (names, then texts) reads every step from the same store,
    // even when another program puts a new one in its place meanwhile.
    // Holds nest. Opening failures are reported as Connect reports them.
    class Hold {
    public:
        explicit Hold(CJet& jet);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        // Marks the point between two steps of one read. Tests put a store
        // replacement there (setBetweenSteps), in place of a race.
        static void betweenSteps();
        static void setBetweenSteps(std::function<void()> hook);

    private:
        CJet& m_jet;
    };

private:
    std::unique_ptr<Database> m_db;
    int m_holds = 0;
};
