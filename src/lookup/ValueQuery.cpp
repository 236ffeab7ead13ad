#include "lookup/ValueQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isBlank(QChar c) {
    return c.isSpace() || c == QChar(0x3000);
}

bool fits32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::uint32_t>::max();
}

// A value as the query compares it: integral when it is a whole number that
// 64 bits hold.
ValueQuery::Number numberOf(const ConstantValue& v) {
    ValueQuery::Number n;
    if (v.isIntegral()) {
        n.integer = v.integer;
        return n;
    }
    const double d =
        v.type == ConstantValue::Type::Currency ? static_cast<double>(v.integer) / 10000 : v.real;
    if (v.type == ConstantValue::Type::Currency && v.integer % 10000 == 0) {
        n.integer = v.integer / 10000;
        return n;
    }
    if (d == std::trunc(d) && std::fabs(d) < 9.2e18) {
        n.integer = static_cast<std::int64_t>(d);
        return n;
    }
    n.integral = false;
    n.real = d;
    return n;
}

// C's hexadecimal: unsigned, up to 64 bits, any u and l suffixes.
std::optional<ValueQuery::Number> readC(QStringView digits) {
    while (!digits.isEmpty() &&
           (digits.back().toLower() == QLatin1Char('u') || digits.back().toLower() == QLatin1Char('l')))
        digits.chop(1);
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    ValueQuery::Number n;
    if (value > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
        n.integral = false;
        n.real = static_cast<double>(value);
    } else {
        n.integer = static_cast<std::int64_t>(value);
    }
    return n;
}

} // namespace

namespace ValueQuery {

std::optional<Number> read(QStringView query) {
    qsizetype b = 0, e = query.size();
    while (b < e && isBlank(query[b]))
        ++b;
    while (e > b && isBlank(query[e - 1]))
        --e;
    QString text = query.mid(b, e - b).toString();
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            // Full-width digits and letters read as their ASCII forms.
            text = text.normalized(QString::NormalizationForm_KC);
            break;
        }
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return readC(QStringView(text).mid(2));
    const std::optional<ConstantValue> v = ConstantValues::readNumber(text);
    if (!v)
        return std::nullopt;
    return numberOf(*v);
}

Family family(QStringView name) {
    const QString upper = name.toString().toUpper();
    if (upper.startsWith(QLatin1String("ERROR_")))
        return Family::Win32Error;
    if (upper.startsWith(QLatin1String("E_")) || upper.contains(QLatin1String("_E_")) ||
        upper == QLatin1String("S_OK") || upper == QLatin1String("S_FALSE"))
        return Family::HResult;
    if (upper.startsWith(QLatin1String("STATUS_")))
        return Family::NtStatus;
    return Family::Other;
}

bool matches(const ConstantValue& value, const Number& query) {
    if (!value.isNumber())
        return false;
    const Number v = numberOf(value);
    if (v.integral && query.integral)
        return v.integer == query.integer ||
               (fits32(v.integer) && fits32(query.integer) &&
                static_cast<std::uint32_t>(v.integer) == static_cast<std::uint32_t>(query.integer));
    const double x = v.integral ? static_cast<double>(v.integer) : v.real;
    const double y = query.integral ? static_cast<double>(query.integer) : query.real;
    return x == y;
}

std::vector<Match> find(const std::vector<ConstantValues::Valued>& constants, const Number& query) {
    // &H8007xxxx is HRESULT_FROM_WIN32(xxxx).
    std::optional<Number> win32;
    if (query.integral && fits32(query.integer) &&
        (static_cast<std::uint32_t>(query.integer) & 0xFFFF0000u) == 0x80070000u)
        win32 = Number{true, static_cast<std::int64_t>(query.integer & 0xFFFF), 0};
    std::vector<Match> found;
    std::vector<Family> families;
    for (std::size_t i = 0; i < constants.size(); ++i) {
        const ConstantValues::Valued& c = constants[i];
        for (const ConstantValue& v : c.outcome.values) {
            const bool byWin32 = win32 && v.isIntegral() && v.integer == win32->integer;
            if (!byWin32 && !matches(v, query))
                continue;
            const Family f = family(c.name);
            if (!matches(v, query) && f != Family::Win32Error)
                continue;
            found.push_back(Match{i, v});
            families.push_back(f);
            break;
        }
    }
    std::vector<std::size_t> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return families[a] < families[b]; });
    std::vector<Match> sorted;
    sorted.reserve(found.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(found[i]));
    return sorted;
}

} // namespace ValueQuery
