#include "lookup/ClipKey.h"

#include "platform/AppError.h"

#include <cstdlib>
#include <limits>

ClipKey ClipKey::make(std::int32_t id, int category) {
    if (category < 0 || category > 9)
        throw AppError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
    // Writing the digit after a negative ID makes the key more negative, so
    // that the last digit and the division still give both back.
    const std::int64_t key = std::int64_t{id} * 10 + (id < 0 ? -category : category);
    if (key > std::numeric_limits<std::int32_t>::max() || key < std::numeric_limits<std::int32_t>::min())
        throw AppError(6, QStringLiteral("オーバーフローしました。"));
    return ClipKey(static_cast<std::int32_t>(key));
}

int ClipKey::category() const {
    return std::abs(m_value % 10);
}
