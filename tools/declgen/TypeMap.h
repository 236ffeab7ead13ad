#pragma once

#include <clang-c/Index.h>

#include <functional>
#include <string>

// How a C type is written in a VBA7 declaration for 64-bit Office. Every rule
// lives in the table in TypeMap.cpp, in the order in which it is tried.
namespace TypeMap {

enum class Use { Parameter, Result, Member };

struct Mapped {
    bool valid = false;
    bool sub = false;      // a void result: the declaration is a Sub
    bool byVal = true;     // parameters only
    std::string type;      // "Long", "LongPtr", ... or empty for a declared structure
    std::string recordKey; // the declared structure, when the type names one
    std::string rule;      // the table row that decided
};

// Answers whether a structure or union (a canonical record type) is declared
// in the file, and under which key; empty when it is not.
using RecordLookup = std::function<std::string(CXType record)>;

// What a parameter's name and its neighbours say about it.
struct ParameterFacts {
    std::string name;
    bool sizeBeside = false; // the parameter before or after it names a size
};

Mapped map(CXType type, Use use, const RecordLookup& declared, const ParameterFacts& facts = {});

// True for the names that C declarations give a size or length: dwSize,
// nNumberOfBytesToRead, cbData, lpcbData, Length.
bool namesASize(const std::string& name);

// Size and alignment of a scalar VBA type on 64-bit Office; 0 when the
// name is not a scalar.
int scalarSize(const std::string& vbaType);

// True when a typedef on the way from the written type to the canonical one
// names a pointer-sized integer (ULONG_PTR, SIZE_T, WPARAM, ...).
bool pointerSizedInteger(CXType type);

// The integer VBA type of a size: 1 Byte, 2 Integer, 4 Long, 8 LongLong.
std::string integerOfSize(long long size);

} // namespace TypeMap
