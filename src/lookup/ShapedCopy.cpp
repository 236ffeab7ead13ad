#include "lookup/ShapedCopy.h"

#include "lookup/ScopeRewrite.h"
#include "lookup/TypeDependencies.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// The IDs of a category's declarations by folded name, in ID order.
QHash<QString, std::vector<std::int32_t>> idsByName(const Lookup::TableNameList& tables, int category) {
    QHash<QString, std::vector<std::int32_t>> ids;
    Database& db = gJet.Connect();
    Query query(db, QStringLiteral("SELECT DISTINCT ID, Name FROM %1 ORDER BY ID")
                        .arg(Lookup::tableName(tables, category)));
    while (query.next()) {
        if (query.isNull(1))
            continue;
        ids[query.text(1).toCaseFolded()].push_back(static_cast<std::int32_t>(query.integer(0)));
    }
    return ids;
}

// Reads copy texts by name for the dependencies, each declaration once.
class TextsByName {
public:
    TextsByName(const Lookup::TableNameList& tables, int category, bool every)
        : m_tables(tables), m_category(category), m_every(every), m_ids(idsByName(tables, category)) {}

    // A type declared twice is written as the name list shows it first; a
    // constant declared twice comes with each of its declarations.
    std::optional<QString> operator()(const QString& name) {
        const auto found = m_ids.constFind(name.toCaseFolded());
        if (found == m_ids.cend())
            return std::nullopt;
        QString text;
        for (const std::int32_t id : *found) {
            text += textOf(id);
            if (!m_every)
                break;
        }
        return text;
    }

private:
    // A copy that brings a few declarations asks the store for each; one
    // that brings more (a long chain) reads the whole category once, so
    // that it takes time in proportion to the store, not to the chain
    // times the store.
    static constexpr std::size_t OneByOne = 256;

    QString textOf(std::int32_t id) {
        if (!m_all && m_read.size() >= OneByOne)
            m_all = Lookup::allDefinitionTexts(m_tables, m_category);
        if (m_all)
            return m_all->value(id);
        auto [it, fresh] = m_read.try_emplace(id);
        if (fresh)
            it->second = m_category == Category::Types
                             ? Lookup::definitionText(m_tables, ClipKey::make(id, m_category), members())
                             : Lookup::definitionText(m_tables, ClipKey::make(id, m_category));
        return it->second;
    }

    // Every type's members, read on the first type asked for: one query per
    // type would read every member of the store each time.
    const Lookup::TypeMembers& members() {
        if (!m_members)
            m_members = Lookup::allTypeMembers();
        return *m_members;
    }

    const Lookup::TableNameList& m_tables;
    int m_category;
    bool m_every;
    std::optional<Lookup::TypeMembers> m_members;
    std::optional<QHash<std::int32_t, QString>> m_all;
    QHash<QString, std::vector<std::int32_t>> m_ids;
    std::map<std::int32_t, QString> m_read;
};

} // namespace

namespace ShapedCopy {

QString compose(const Lookup::TableNameList& tables, const std::vector<Declaration>& clips,
                const CopyOptions& options) {
    gJet.Connect();
    QString text;
    if (!options.withTypes) {
        // A line that declares several of the picked constants is the text
        // of each of them: it is written once.
        QSet<QString> constantTexts;
        for (const Declaration& entry : clips) {
            const QString definition = Lookup::definitionText(tables, entry.clipKey());
            if (entry.category == Category::Constants) {
                if (constantTexts.contains(definition))
                    continue;
                constantTexts.insert(definition);
            }
            text += definition;
        }
    } else {
        std::vector<Declaration> picks = clips;
        for (Declaration& pick : picks)
            pick.text = Lookup::definitionText(tables, pick.clipKey());
        TextsByName types(tables, Category::Types, false);
        TextsByName constants(tables, Category::Constants, true);
        text = TypeDependencies::compose(picks, std::ref(types), std::ref(constants));
    }
    gJet.Disconnect();
    return ScopeRewrite::apply(text, options.scope);
}

QString firstLines(const QString& text, int lines) {
    qsizetype pos = 0;
    for (int i = 0; i < lines; ++i) {
        pos = text.indexOf(QLatin1Char('\n'), pos);
        if (pos < 0)
            return text;
        ++pos;
    }
    if (pos >= text.size())
        return text;
    return text.left(pos) + QStringLiteral("…");
}

} // namespace ShapedCopy
