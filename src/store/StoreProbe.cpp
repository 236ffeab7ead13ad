#include "store/StoreProbe.h"

#include "platform/AppError.h"
#include "store/Database.h"
#include "store/Schema.h"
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
        const QStringList tables = Schema::tableNames();
        QStringList parameters;
        for (int i = 1; i <= tables.size(); ++i)
            parameters << QStringLiteral("?%1").arg(i);
        Database::Statement st = db.prepare(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (%1)")
                .arg(parameters.join(QStringLiteral(", "))));
        for (int i = 0; i < tables.size(); ++i)
            db.check(sqlite3_bind_text16(st.get(), i + 1, tables[i].utf16(),
                                         static_cast<int>(tables[i].size() * 2), SQLITE_TRANSIENT));
        const int rc = sqlite3_step(st.get());
        db.check(rc);
        const bool whole = rc == SQLITE_ROW && sqlite3_column_int(st.get(), 0) == tables.size();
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
