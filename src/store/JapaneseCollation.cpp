#include "store/JapaneseCollation.h"

#include "platform/AppError.h"

#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* collator() {
    static std::unique_ptr<UCollator, CollatorClose> c = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, CollatorClose> opened(ucol_open("ja", &status));
        if (U_FAILURE(status))
            throw AppError(
                static_cast<int>(status),
                QStringLiteral("The Japanese collation is not available: %1").arg(u_errorName(status)));
        return opened;
    }();
    return c.get();
}

// Compares UTF-8 as SQLite stores it, so no text is converted or copied on
// the way: sorting a listing makes thousands of these calls.
int compare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* ua = static_cast<const char*>(a);
    const auto* ub = static_cast<const char*>(b);
    UErrorCode status = U_ZERO_ERROR;
    switch (ucol_strcollUTF8(collator(), ua, lengthA, ub, lengthB, &status)) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    case UCOL_EQUAL:
        break;
    }
    // UTF-8 byte order is code point order.
    const int n = std::min(lengthA, lengthB);
    if (const int c = std::memcmp(ua, ub, static_cast<std::size_t>(n)); c != 0)
        return c < 0 ? -1 : 1;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

} // namespace

namespace JapaneseCollation {

void registerOn(sqlite3* db) {
    collator();
    const int rc = sqlite3_create_collation_v2(db, "japanese", SQLITE_UTF8, nullptr, compare, nullptr);
    if (rc != SQLITE_OK)
        throw AppError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace JapaneseCollation
