#include "store/JapaneseCollation.h"

#include "platform/AppError.h"

#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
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

int compare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* ua = static_cast<const UChar*>(a);
    const auto* ub = static_cast<const UChar*>(b);
    const int32_t na = lengthA / 2;
    const int32_t nb = lengthB / 2;
    switch (ucol_strcoll(collator(), ua, na, ub, nb)) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    case UCOL_EQUAL:
        break;
    }
    const int32_t n = std::min(na, nb);
    for (int32_t i = 0; i < n; ++i)
        if (ua[i] != ub[i])
            return ua[i] < ub[i] ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

} // namespace

namespace JapaneseCollation {

void registerOn(sqlite3* db) {
    collator();
    const int rc = sqlite3_create_collation_v2(db, "japanese", SQLITE_UTF16, nullptr, compare, nullptr);
    if (rc != SQLITE_OK)
        throw AppError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace JapaneseCollation
