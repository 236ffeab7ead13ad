#pragma once

#include <cstdint>

// A clip key names one declaration across the categories: its ID in decimal
// with the category's digit written after it, read back as a 32-bit signed
// integer, so ID 345 of category 1 is 3451. The clip list and Copy find a
// declaration by it; a name list's rows hold a plain ID, never a key.
class ClipKey {
public:
    // The largest ID whose key still fits in 32 bits.
    static constexpr std::int32_t LargestId = 214748364;

    // Throws AppError 6 (overflow) when the key does not fit in 32 bits, and
    // AppError 5 for a category that is not a single digit.
    static ClipKey make(std::int32_t id, int category);
    // A key as it was stored, read back as it stands.
    static constexpr ClipKey fromValue(std::int32_t value) { return ClipKey(value); }

    constexpr std::int32_t value() const { return m_value; }
    // The last decimal digit of the key.
    int category() const;
    // The key divided by 10, the remainder dropped.
    constexpr std::int32_t id() const { return m_value / 10; }

    bool operator==(const ClipKey&) const = default;

private:
    constexpr explicit ClipKey(std::int32_t value) : m_value(value) {}
    std::int32_t m_value;
};
