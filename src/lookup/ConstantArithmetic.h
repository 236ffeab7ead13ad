#pragma once

#include "lookup/ConstantValues.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// VBA's arithmetic on constant values: the conversions between its types,
// its operators with their rules of type, and the values of its literals.
// Each operation gives Problem::None and its result in out, or the problem
// VBA stops at (or a form we leave without a value).
namespace ConstantArithmetic {

using Problem = ConstantValues::Problem;
using Type = ConstantValue::Type;

constexpr std::int64_t CurrencyScale = 10000;

// Neg, Plus and Not are the prefix operators; Sub and Add stand for the
// signs until the reader knows which they are.
enum class Op : std::uint8_t {
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Not,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Like,
    Is,
    Concat,
    Add,
    Sub,
    Mod,
    IntDiv,
    Mul,
    Div,
    Neg,
    Plus,
    Pow
};

// VBA's order, loosest first; every binary operator groups from the left.
int precedence(Op op);
bool isPrefix(Op op);

ConstantValue integral(Type type, std::int64_t v);
ConstantValue real(Type type, double v); // a Single is rounded to its precision
ConstantValue string(QString text);
ConstantValue boolean(bool b);

Problem unary(Op op, const ConstantValue& a, ConstantValue& out);
Problem binary(Op op, const ConstantValue& a, const ConstantValue& b, ConstantValue& out);
// To the declared type, as VBA assigns; no type keeps the value's own.
Problem convert(const ConstantValue& v, std::optional<Type> type, ConstantValue& out);

// &H and &O: the digits' bits, read as the two's complement of the
// narrowest type that holds them unless a suffix (% & ^) names the type.
Problem radixLiteral(unsigned long long bits, QChar suffix, ConstantValue& out);
// A decimal literal in ASCII ("12", "1.5e-3"), with its suffix if any.
Problem decimalLiteral(const std::string& digits, bool isFloat, QChar suffix, ConstantValue& out);

} // namespace ConstantArithmetic
