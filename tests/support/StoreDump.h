#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Every row of the four tables of the store at gMdbPath, in key order, one
// line per row: the table, then its fields joined by "|". CR, LF, "|" and
// "\" inside a field are written as \r, \n, \| and \\ so that one row stays
// one line. The header (application id, generation stamp) is left out: it
// changes with every conversion and says nothing about what was read.
namespace StoreDump {

struct Dump {
    QString text;
    std::array<std::int64_t, 4> rows{}; // Api, Const, Type, TypeItem
};

Dump take();

// The SHA-256 of the text as UTF-8, in lower-case hex.
QString sha256(const QString& text);

} // namespace StoreDump
