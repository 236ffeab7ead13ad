#include "web/DataScript.h"

#include "store/Category.h"
#include "web/ScopeEdits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray call(const char* function, const QByteArray& arguments) {
    return QByteArray(function) + '(' + arguments + ");\n";
}

// JSON handed to JSON.parse as a string literal rather than written as an
// object literal: a browser parses tens of thousands of records several
// times faster that way.
QByteArray parsed(const QByteArray& json) {
    QByteArray literal;
    literal.reserve(json.size() + json.size() / 8 + 16);
    literal += "JSON.parse('";
    for (char c : json) {
        if (c == '\\' || c == '\'')
            literal += '\\';
        literal += c;
    }
    literal += "')";
    return literal;
}

// References as the page reads them: category and place, pair by pair.
QJsonArray referencePairs(const std::vector<SiteData::Reference>& references) {
    QJsonArray pairs;
    for (const SiteData::Reference& r : references) {
        pairs.append(r.category);
        pairs.append(r.index);
    }
    return pairs;
}

} // namespace

namespace DataScript {

bool pageRebuildsKey(const QString& plain, const QString& folded) {
    for (QChar c : plain)
        if (c.unicode() >= 0x80)
            return false;
    return plain.toLower() == folded;
}

QString searchTextOf(const QString& copyText, bool isType) {
    QString s = copyText;
    if (isType && s.endsWith(QLatin1String("\r\nEnd Type\r\n")))
        s.chop(10);
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    s.replace(QLatin1String("\r\n\t"), QLatin1String("\n"));
    return s;
}

QByteArray categories() {
    QJsonArray list;
    for (const Category::Info& info : Category::all())
        list.append(QJsonObject{{QStringLiteral("caption"), info.caption},
                                {QStringLiteral("file"), info.dataFile},
                                {QStringLiteral("members"), info.number == Category::Types}});
    return call("vorquelData.categories", parsed(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

QByteArray category(int category, const std::vector<SiteData::Entry>& declarations) {
    QJsonArray ids;
    QJsonArray names;
    QJsonArray texts;
    QJsonObject keys;
    QJsonObject textKeys;
    QJsonArray aliases;
    QJsonObject aliasKeys;
    QJsonArray scopes;
    QJsonObject uses;
    QJsonObject sameAs;
    QJsonObject groups;
    QJsonObject groupUses;
    const bool isType = category == Category::Types;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const SiteData::Entry& d = declarations[i];
        const Declaration& declaration = d.declaration;
        const QString at = QString::number(i);
        ids.append(declaration.id);
        names.append(declaration.name);
        texts.append(declaration.text);
        if (!pageRebuildsKey(declaration.name, d.foldedName))
            keys.insert(at, d.foldedName);
        if (!pageRebuildsKey(searchTextOf(declaration.text, isType), d.foldedText))
            textKeys.insert(at, d.foldedText);
        // Place and alias, pair by pair, in the order of the entries: the page
        // lays their keys end to end as it does the names'.
        for (qsizetype k = 0; k < d.aliases.size(); ++k) {
            if (!pageRebuildsKey(d.aliases[k], d.foldedAliases[k]))
                aliasKeys.insert(QString::number(aliases.size() / 2), d.foldedAliases[k]);
            aliases.append(static_cast<qint64>(i));
            aliases.append(d.aliases[k]);
        }
        scopes.append(ScopeEdits::of(declaration.text));
        if (!d.uses.empty())
            uses.insert(at, referencePairs(d.uses));
        if (d.sameAs != static_cast<int>(i))
            sameAs.insert(at, d.sameAs);
        if (!d.group.empty()) {
            QJsonArray members;
            for (int m : d.group)
                members.append(m);
            groups.insert(at, members);
            groupUses.insert(at, referencePairs(d.groupUses));
        }
    }
    const QJsonObject data{{QStringLiteral("ids"), ids},
                           {QStringLiteral("names"), names},
                           {QStringLiteral("texts"), texts},
                           {QStringLiteral("keys"), keys},
                           {QStringLiteral("textKeys"), textKeys},
                           {QStringLiteral("aliases"), aliases},
                           {QStringLiteral("aliasKeys"), aliasKeys},
                           {QStringLiteral("scopes"), scopes},
                           {QStringLiteral("uses"), uses},
                           {QStringLiteral("sameAs"), sameAs},
                           {QStringLiteral("groups"), groups},
                           {QStringLiteral("groupUses"), groupUses}};
    return call("vorquelData.category", QByteArray::number(category) + ", " +
                                            parsed(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

QByteArray caseFolding() {
    QJsonArray pairs;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        const QString folded = one.toCaseFolded();
        if (folded != one) {
            pairs.append(static_cast<qint64>(c));
            pairs.append(folded);
        }
    }
    return call("vorquelData.caseFolding", parsed(QJsonDocument(pairs).toJson(QJsonDocument::Compact)));
}

} // namespace DataScript
