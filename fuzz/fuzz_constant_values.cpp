// Feeds arbitrary text to the evaluator of constant values as the
// declarations of a few names, and to the reading of a value query, and
// checks what must hold whatever the text: evaluation ends, each
// declaration's values are of a type VBA has and differ from each other,
// and a query that reads as a number matches its own value.
#include "lookup/ConstantValues.h"
#include "lookup/ValueQuery.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Four names, so that the lines refer to each other, in cycles too; a
    // line of its own for each declaration, with "|" for a line break
    // within one (an #If group, a continued line).
    static const char* const names[] = {"A", "B", "c", "X"};
    std::vector<Declaration> declarations;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString declaration = lines[i];
        declaration.replace(QLatin1Char('|'), QLatin1String("\r\n"));
        Declaration d;
        d.name = QString::fromLatin1(names[i % 4]);
        d.text = declaration;
        declarations.push_back(std::move(d));
    }
    const std::vector<ConstantValues::Outcome> outcomes = ConstantValues::evaluate(declarations);
    if (outcomes.size() != declarations.size())
        std::abort();
    for (const ConstantValues::Outcome& o : outcomes) {
        for (std::size_t i = 0; i < o.values.size(); ++i) {
            if (o.values[i].type > ConstantValue::Type::String)
                std::abort();
            for (std::size_t j = 0; j < i; ++j)
                if (o.values[i] == o.values[j])
                    std::abort();
            (void)o.values[i].decimal();
            (void)o.values[i].hex();
        }
    }
    for (const QString& line : lines)
        if (const std::optional<ConstantValue> v = ConstantValues::readNumber(line))
            if (const std::optional<ValueQuery::Number> n = ValueQuery::read(line))
                if (!ValueQuery::matches(*v, *n))
                    std::abort();
    return 0;
}
