#include "store/CJet.h"

#include "messages/ReportThenEnd.h"
#include "platform/AppError.h"
#include "store/FilePattern.h"
#include "store/ProgramStore.h"
#include "store/StoreLocation.h"

#include <sqlite3.h>

#include <optional>

namespace {

// The engine's numbers for these two misuses.
constexpr int ObjectNotSet = 91;
constexpr int InvalidArgument = 3001;

std::unique_ptr<Database> openStore(const QString& path) {
    auto db = std::make_unique<Database>(path, Database::Mode::OpenExisting);
    // Reading the schema version makes SQLite read the header now, so a damaged
    // or foreign file fails here; an empty file is a database without a schema,
    // which is no store either.
    Database::Statement st = db->prepare(QStringLiteral("PRAGMA schema_version"));
    const int rc = sqlite3_step(st.get());
    db->check(rc);
    if (rc != SQLITE_ROW || sqlite3_column_int(st.get(), 0) == 0)
        throw AppError(SQLITE_NOTADB, QStringLiteral("定義の保存ファイルではありません: %1").arg(path));
    // Every listing scans a table of a freshly opened connection: reading the
    // file through a memory map spares copying each page into the cache.
    db->execute(QStringLiteral("PRAGMA mmap_size = 268435456"));
    return db;
}

std::unique_ptr<Recordset> snapshot(Database& db, const QString& sql) {
    Database::Statement st = db.prepare(sql);
    const int columns = sqlite3_column_count(st.get());
    std::vector<std::vector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(st.get(), i)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(st.get(), i)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(st.get(), i));
                break;
            case SQLITE_NULL:
                row.emplace_back();
                break;
            default: {
                const auto* text = static_cast<const QChar*>(sqlite3_column_text16(st.get(), i));
                row.emplace_back(QString(text, sqlite3_column_bytes16(st.get(), i) / 2));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    db.check(rc);
    return std::make_unique<Recordset>(std::move(rows));
}

} // namespace

bool CJet::FileExist(const QString& argPathName) {
    return FilePattern::matchesAnyFile(argPathName);
}

Database& CJet::Connect() {
    return trapped(QStringLiteral("CJet.Connect"), [this]() -> Database& {
        if (!m_db)
            m_db = openStore(gMdbPath);
        return *m_db;
    });
}

std::unique_ptr<Recordset> CJet::GetRecordset(const QString& argSource, std::int16_t argType) {
    return trapped(QStringLiteral("CJet.GetRecordset"), [&] {
        if (!m_db)
            throw AppError(ObjectNotSet,
                           QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
        if (argType != dbOpenSnapshot)
            throw AppError(InvalidArgument, QStringLiteral("引数が無効です。"));
        return snapshot(*m_db, argSource);
    });
}

void CJet::Disconnect() {
    if (m_holds == 0)
        m_db.reset();
}

namespace {

std::function<void()>& betweenStepsHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

CJet::Hold::Hold(CJet& jet) : m_jet(jet) {
    Database& db = m_jet.Connect();
    if (m_jet.m_holds++ == 0)
        trapped(QStringLiteral("CJet.Connect"), [&] { db.execute(QStringLiteral("BEGIN")); });
}

CJet::Hold::~Hold() {
    if (--m_jet.m_holds > 0)
        return;
    // A read transaction has nothing to keep; ending it cannot lose anything.
    if (m_jet.m_db)
        sqlite3_exec(m_jet.m_db->handle(), "COMMIT", nullptr, nullptr, nullptr);
    m_jet.m_db.reset();
}

void CJet::Hold::betweenSteps() {
    // A copy: the hook may take itself away while it runs.
    if (const std::function<void()> hook = betweenStepsHook())
        hook();
}

void CJet::Hold::setBetweenSteps(std::function<void()> hook) {
    betweenStepsHook() = std::move(hook);
}

std::unique_ptr<StoreBuild> CJet::CreateMDB() {
    std::optional<AppError> diskFull;
    std::unique_ptr<StoreBuild> build = trapped(QStringLiteral("CJet.CreateMDB"), [&] {
        // A connection to the file being replaced would go on reading the old one.
        m_db.reset();
        StoreLocation::prepareFolderFor(gMdbPath);
        try {
            return std::make_unique<StoreBuild>(gMdbPath);
        } catch (const AppError& e) {
            // The caller tells the user; no fault of ours to report.
            if (!StoreBuild::isDiskFull(e))
                throw;
            diskFull = e;
            return std::unique_ptr<StoreBuild>();
        }
    });
    if (diskFull)
        throw *diskFull;
    return build;
}
