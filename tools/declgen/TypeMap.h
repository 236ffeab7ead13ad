#pragma once

#include <clang-c/Index.h>

#include <functional>
#include <map>
#include <string>

// How a C type is written in a VBA7 declaration for 64-bit or for 32-bit
// Office. Every rule lives in the table in TypeMap.cpp, in the order in which
// it is tried.
namespace TypeMap {

// The build a declaration is written for.
struct Target {
    bool x86 = false;
    // The integer typedefs of the other build and their sizes: one that is 8
    // bytes on one build and 4 on the other changes with the pointer, which
    // is what LongPtr is for. Without it the names decide (_PTR, size_t).
    const std::map<std::string, long long>* otherSizes = nullptr;
};

enum class Use { Parameter, Result, Member };

struct Mapped {
    bool valid = false;
    bool sub = false;      // a void result: the declaration is a Sub
    bool byVal = true;     // parameters only
    std::string type;      // "Long", "LongPtr", ... or empty for a declared structure
    std::string recordKey; // the declared structure, when the type names one
    std::string rule;      // the table row that decided
    // A structure passed by value on 32-bit: the parameter becomes its
    // members, each ByVal, as C copies them onto the stack.
    bool expand = false;
};

// Answers whether a structure or union (a canonical record type) is declared
// in the file, and under which key; empty when it is not.
using RecordLookup = std::function<std::string(CXType record)>;

// What a parameter's name and its neighbours say about it.
struct ParameterFacts {
    std::string name;
    bool sizeBeside = false; // the parameter before or after it names a size
};

Mapped map(CXType type, Use use, const RecordLookup& declared, const ParameterFacts& facts = {},
           const Target& target = {});

// True for the names that C declarations give a size or length: dwSize,
// nNumberOfBytesToRead, cbData, lpcbData, Length.
bool namesASize(const std::string& name);

// Size of a scalar VBA type on 64-bit Office (on 32-bit with x86); 0 when
// the name is not a scalar.
int scalarSize(const std::string& vbaType, bool x86 = false);
// Its alignment inside a Type: its size on 64-bit, at most 4 on 32-bit.
int scalarAlign(const std::string& vbaType, bool x86 = false);

// True when a typedef on the way from the written type to the canonical one
// names a pointer-sized integer (ULONG_PTR, SIZE_T, WPARAM, SQLLEN ...).
bool pointerSizedInteger(CXType type, const Target& target = {});

// The integer VBA type of a size: 1 Byte, 2 Integer, 4 Long, 8 LongLong
// (Currency on 32-bit, which has no LongLong).
std::string integerOfSize(long long size, bool x86 = false);

// CY, the currency structure, which VBA holds as Currency on both builds.
bool isCurrencyRecord(CXType type);
// VARIANT, which 32-bit VBA passes by value as a Variant.
bool isVariantRecord(CXType type);
// A union of 8 bytes with a 64-bit integer alternative (LARGE_INTEGER):
// by value it is that integer.
bool isIntegerUnion(CXType type);

} // namespace TypeMap
