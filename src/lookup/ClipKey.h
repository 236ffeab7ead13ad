#pragma once

#include <cstdint>

// A clip key names one declaration across the three categories: its ID in
// decimal with the category's digit written after it, read back as a 32-bit
// signed integer, so ID 345 of category 1 is 3451.
namespace ClipKey {

// The largest ID whose key still fits in 32 bits.
constexpr std::int32_t LargestId = 214748364;

// Throws AppError 6 (overflow) when the key does not fit in 32 bits, and
// AppError 5 for a category that is not a single digit.
std::int32_t make(std::int32_t id, int category);

// The last decimal digit of the key.
int category(std::int32_t key);

// The key divided by 10, the remainder dropped.
std::int32_t id(std::int32_t key);

} // namespace ClipKey
