#pragma once

#include "lookup/ConstantValues.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Finding constants by their value: "what is error 5, &H80070005,
// -2147024891?" A query is read as a number, and the constants of that
// value come error families first.
namespace ValueQuery {

// A query read as a number: exactly, when it is an integer that 64 bits
// hold; otherwise as a Double.
struct Number {
    bool integral = true;
    std::int64_t integer = 0;
    double real = 0;
};

// The query as VBA reads a literal ("5", "-2147024891", "&H80070005",
// "&HFFFF" is -1, "&HFFFF&" is 65535) or, written 0x..., as C reads it,
// unsigned ("0x80070005" is 2147942405). Blanks around it, ASCII or
// full-width, do not count, nor does the width of its characters. Nothing
// when the query is no number.
std::optional<Number> read(QStringView query);

// The families of error names, in the order they are listed.
enum class Family : std::uint8_t {
    Win32Error, // ERROR_*
    HResult,    // E_*, *_E_* (CO_E_, DISP_E_, RPC_E_, STG_E_ ...), S_OK, S_FALSE
    NtStatus,   // STATUS_*
    Other,
};
Family family(QStringView name);

// Whether a value is the query's: equal, or, when both fit in 32 bits, the
// same 32 bits (so &H80070005, 0x80070005 and -2147024891 meet).
bool matches(const ConstantValue& value, const Number& query);

struct Match {
    std::size_t index; // in the list searched
    ConstantValue value;
};

// The constants whose value is the query's, error families first, each
// family in the order of the list (the name list's). A declaration of
// several values matches once, with the value that matched. An HRESULT of
// the Win32 facility (&H8007xxxx) also finds the ERROR_* constants of
// value xxxx.
std::vector<Match> find(const std::vector<ConstantValues::Valued>& constants, const Number& query);

} // namespace ValueQuery
