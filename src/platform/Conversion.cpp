#include "platform/Conversion.h"

#include "platform/AppError.h"

#include <cmath>
#include <limits>

namespace Conversion {

std::int32_t roundToInt(double value) {
    if (std::isnan(value))
        throw AppError(6, QStringLiteral("オーバーフローしました。"));
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw AppError(6, QStringLiteral("オーバーフローしました。"));
    return static_cast<std::int32_t>(rounded);
}

std::int32_t integerDivide(double dividend, double divisor) {
    const std::int32_t a = roundToInt(dividend);
    const std::int32_t b = roundToInt(divisor);
    if (b == 0)
        throw AppError(11, QStringLiteral("0 で除算しました。"));
    // The one quotient that leaves the 32-bit range.
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        throw AppError(6, QStringLiteral("オーバーフローしました。"));
    return a / b;
}

std::optional<bool> textToBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = t.toDouble(&isNumber);
    if (isNumber && std::isfinite(number))
        return number != 0.0;
    return std::nullopt;
}

bool toBoolean(const QString& text) {
    const auto value = textToBoolean(text);
    if (!value)
        throw AppError(13, QStringLiteral("型が一致しません。"));
    return *value;
}

QString booleanToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace Conversion
