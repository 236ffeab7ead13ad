#include "store/StoreStamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace {

constexpr char SqliteMagic[] = "SQLite format 3";
constexpr qint64 HeaderSize = 100;
// Offsets of big-endian 32-bit fields in the SQLite file header.
constexpr int UserVersionOffset = 60;
constexpr int ApplicationIdOffset = 68;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

StoreStamp StoreStamp::read(const QString& path) {
    StoreStamp stamp;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    std::array<unsigned char, HeaderSize> header{};
    if (file.read(reinterpret_cast<char*>(header.data()), HeaderSize) != HeaderSize)
        return stamp;
    if (std::memcmp(header.data(), SqliteMagic, sizeof SqliteMagic) != 0)
        return stamp;
    stamp.isSqlite = true;
    stamp.generation = bigEndian32(header.data() + UserVersionOffset);
    stamp.applicationId = bigEndian32(header.data() + ApplicationIdOffset);
    return stamp;
}

std::uint32_t StoreStamp::newGeneration() {
    // user_version is read back as a signed 32-bit value: stay positive.
    return QRandomGenerator::system()->bounded(1u, 0x7FFFFFFFu);
}

bool StoreStamp::sameStoreAs(const StoreStamp& other) const {
    if (exists != other.exists)
        return false;
    if (!exists)
        return true;
    if (isOurs() && other.isOurs() && generation != 0)
        return generation == other.generation;
    return isSqlite == other.isSqlite && applicationId == other.applicationId &&
           generation == other.generation && size == other.size && modifiedMs == other.modifiedMs;
}
