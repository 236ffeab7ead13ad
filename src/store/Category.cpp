#include "store/Category.h"

#include "platform/AppError.h"

namespace Category {

const std::array<Info, Count>& all() {
    static const std::array<Info, Count> table = {{
        {Functions, QStringLiteral("Api"), QStringLiteral("関数"), QStringLiteral("functions"),
         QStringLiteral("data/functions.js")},
        {Constants, QStringLiteral("Const"), QStringLiteral("定数"), QStringLiteral("constants"),
         QStringLiteral("data/constants.js")},
        {Types, QStringLiteral("Type"), QStringLiteral("型"), QStringLiteral("types"),
         QStringLiteral("data/types.js")},
    }};
    return table;
}

bool exists(int number) {
    return number >= 0 && number < Count;
}

const Info& of(int number) {
    if (!exists(number))
        throw AppError(9, QStringLiteral("インデックスが有効範囲にありません。"));
    return all()[static_cast<std::size_t>(number)];
}

std::optional<int> fromWord(QStringView word) {
    for (const Info& info : all())
        if (word.compare(info.word, Qt::CaseInsensitive) == 0 || word == QString::number(info.number))
            return info.number;
    return std::nullopt;
}

} // namespace Category
