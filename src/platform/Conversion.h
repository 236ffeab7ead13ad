#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The number and text conversions the forms' arithmetic is written in.
namespace Conversion {

// To a 32-bit integer, a value exactly halfway going to the even neighbour
// (2.5 gives 2, 3.5 gives 4). Throws AppError 6 when the result does not fit.
std::int32_t roundToInt(double value);

// Integer division: both operands rounded as above, the quotient truncated
// toward zero. Throws AppError 11 for a divisor that rounds to 0.
std::int32_t integerDivide(double dividend, double divisor);

// "True" and "False" in any letter case, or a number (0 false, any other
// true); surrounding blanks are ignored. Anything else has no Boolean value.
std::optional<bool> textToBoolean(const QString& text);

// Like textToBoolean, but a text without a Boolean value throws AppError 13.
bool toBoolean(const QString& text);

// "True" or "False".
QString booleanToText(bool value);

} // namespace Conversion
