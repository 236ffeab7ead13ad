#include "store/StoreBuild.h"

#include "platform/SystemError.h"
#include "store/Schema.h"
#include "store/StopPoint.h"
#include "store/StoreStamp.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

namespace {

// The old run time's number for a file it may not touch.
constexpr int PathFileAccessError = 75;
// Enough for any chain of links a person makes; more is a loop.
constexpr int MaxLinks = 40;

// Read-only by the file's own mode bits, not by asking whether we could
// write: run as root we could, but the user marked it read-only on purpose.
bool markedReadOnly(const QFileInfo& file) {
    return !(file.permissions() &
             (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

} // namespace

QString StoreBuild::resolve(const QString& storePath) {
    QString path = QFileInfo(storePath).absoluteFilePath();
    for (int hops = 0; hops < MaxLinks; ++hops) {
        const QFileInfo link(path);
        if (!link.isSymLink())
            break;
        path = link.symLinkTarget();
    }
    // Links among the folders too: the new file must be made on the file
    // system the store is on, or the rename cannot be done.
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + QLatin1Char('/') + file.fileName();
}

StoreBuild::StoreBuild(const QString& storePath)
    : m_storePath(storePath), m_target(resolve(storePath)), m_generation(StoreStamp::newGeneration()) {
    const QFileInfo old(m_target);
    if (old.exists() && old.isDir())
        throw AppError(PathFileAccessError,
                       QStringLiteral("保存データの場所にフォルダがあるので作れません: %1").arg(m_storePath));
    if (old.exists() && markedReadOnly(old))
        throw AppError(PathFileAccessError,
                       QStringLiteral("保存データのファイルが読み取り専用なので置き換えられません: %1")
                           .arg(m_storePath));

    StoreTemporary::removeLeftovers(m_target);
    m_file = std::make_unique<StoreTemporary>(m_target);
    fill([&] {
        if (old.exists())
            m_file->takeOwnershipFrom(m_target);
        m_db = std::make_unique<Database>(m_file->path(), Database::Mode::CreateNew);
        // The file is thrown away whenever the build does not finish, so it
        // needs no journal of its own, and the flush is done once at the end.
        // (No journal also means no journal file named after a shared path.)
        m_db->execute(QStringLiteral("PRAGMA journal_mode = OFF"));
        m_db->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        m_db->execute(QStringLiteral("PRAGMA application_id = %1").arg(StoreStamp::ApplicationId));
        m_db->execute(QStringLiteral("PRAGMA user_version = %1").arg(m_generation));
        m_db->execute(QStringLiteral("BEGIN"));
        for (const QString& statement : Schema::createStatements())
            m_db->execute(statement);
    });
}

StoreBuild::~StoreBuild() = default;

void StoreBuild::commit() {
    fill([&] {
        m_db->execute(QStringLiteral("COMMIT"));
        m_db.reset();
        m_file->flush();
    });
    StopPoint::reach("before-rename");
    fill([&] { m_file->replace(m_target); });
}

void StoreBuild::discard() {
    m_db.reset();
    if (m_file)
        m_file->remove();
}

bool StoreBuild::isDiskFull(const AppError& error) {
    return error.number == SystemError::DiskFull || (error.number & 0xff) == SQLITE_FULL;
}

void StoreBuild::abandon(const AppError& error) {
    const QString temporary = m_file ? m_file->path() : QString();
    discard();
    // The temporary name means nothing to the user; the store's path does.
    QString description = error.description;
    if (!temporary.isEmpty())
        description.replace(temporary, m_storePath);
    // However it came (SQLite's "database or disk is full", a refused flush),
    // a full disk is one cause with one number, which the front ends tell
    // the user as theirs to mend rather than as a fault of the program.
    if (isDiskFull(error))
        throw AppError(SystemError::DiskFull,
                       QStringLiteral("%1: %2").arg(SystemError::describe(ENOSPC), m_storePath));
    if (!description.contains(m_storePath))
        description += QStringLiteral(": ") + m_storePath;
    throw AppError(error.number, description);
}
