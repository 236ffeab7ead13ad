#pragma once

#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class Database;

// A constant's value as 64-bit VBA7 holds it: its type and the value of that
// type. Integers are kept exactly, Currency as its ten-thousandths.
struct ConstantValue {
    enum class Type : std::uint8_t {
        Boolean,
        Byte,
        Integer,
        Long,
        LongLong,
        Currency,
        Single,
        Double,
        String
    };

    Type type = Type::Long;
    std::int64_t integer = 0; // Boolean (True is -1), Byte, Integer, Long, LongLong; Currency * 10,000
    double real = 0;          // Single, Double
    QString text;             // String

    bool isIntegral() const { return type <= Type::LongLong; }
    bool isNumber() const { return type != Type::String; }

    // In decimal as a user reads it: "-32768", "1.5", "True" as -1; a
    // string as VBA writes it, in quotes with its quotes doubled.
    QString decimal() const;
    // The two's complement in hexadecimal as VBA writes it, "&H8000" for an
    // Integer of -32768; nothing for a type that is not an integer.
    std::optional<QString> hex() const;

    bool operator==(const ConstantValue& other) const;
};

// Working out the values of a store's constants from their declarations:
// literals, the declared type, and expressions of other constants, the way
// VBA compiles them. A constant gets no value rather than a doubtful one.
namespace ConstantValues {

// Why a declaration has no value (or, for a declaration of several
// branches, why one branch has none).
enum class Problem : std::uint8_t {
    None,
    NotDeclared,   // the text holds no Const clause of the name
    Unsupported,   // a form we do not evaluate: a function call, a date, a string in arithmetic
    UnknownName,   // refers to a name that neither the store nor VBA holds
    SeveralValues, // refers to a name that the store holds with different values
    Cycle,
    Overflow,
    DivisionByZero,
};
const char* problemText(Problem problem);

struct Outcome {
    // One value for each different value the declaration's branches give,
    // in the order of the text; empty when none has one.
    std::vector<ConstantValue> values;
    Problem problem = Problem::None; // the first branch that has no value
};

// The values of every declaration, in the order given. Names are compared
// as VBA compares them, without regard to case; a name that several
// declarations or branches give different values, or one of them none, has
// no value where it is referred to. Evaluated without recursion, so a long
// chain of references costs no stack.
// Each declaration's name and text (the copy text: the pieces joined, #If
// lines and all) are read; nothing else of it.
std::vector<Outcome> evaluate(const std::vector<::Declaration>& declarations);

// A number written as VBA reads a literal in source, with a sign before it
// if any: "5", "-2147024891", "&HFFFF" (-1), "&HFFFF&" (65535), "1.5#".
// Nothing for anything else.
std::optional<ConstantValue> readNumber(QStringView text);

// One constant of a store with the values of its declaration.
struct Valued {
    std::int32_t id = 0;
    QString name;
    Outcome outcome;
};

// Every constant of the store in the order of the name list (its name in
// the store's collation, then its ID). The first reads from a connection
// the caller holds; the second opens the store and closes it again. A
// failing query throws AppError.
std::vector<Valued> load(Database& db, const Lookup::TableNameList& tables);
std::vector<Valued> load(const Lookup::TableNameList& tables);
// What load works from: the declarations in that order, and their IDs.
std::vector<::Declaration> readDeclarations(Database& db, const Lookup::TableNameList& tables,
                                            std::vector<std::int32_t>& ids);

} // namespace ConstantValues
