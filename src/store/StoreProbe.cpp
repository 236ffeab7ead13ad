#include "store/StoreProbe.h"

#include "platform/AppError.h"
#include "store/Database.h"
#include "store/StoreStamp.h"

#include <QFileInfo>

#include <sqlite3.h>

StoreProbe StoreProbe::examine(const QString& path, bool trustMark) {
    StoreProbe probe;
    const QFileInfo info(path);
    if (!info.exists())
        return probe;
    if (!info.isFile()) {
        probe.kind = Kind::NotAFile;
        return probe;
    }
    if (trustMark && StoreStamp::read(path).isOurs()) {
        probe.kind = Kind::Store;
        return probe;
    }
    try {
        // Read-only, so looking never writes to a file that is not ours.
        Database db(path, Database::Mode::ReadOnly);
        Database::Statement st = db.prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Api', 'Const', 'Type', "
            "'TypeItem')"));
        const int rc = sqlite3_step(st.get());
        db.check(rc);
        const bool whole = rc == SQLITE_ROW && sqlite3_column_int(st.get(), 0) == 4;
        probe.kind = whole ? Kind::Store : Kind::Foreign;
        if (!whole)
            probe.detail = QStringLiteral("its tables are missing");
    } catch (const AppError& e) {
        const int primary = e.number & 0xFF;
        probe.kind = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Kind::Locked : Kind::Foreign;
        probe.detail = e.description;
    }
    return probe;
}
