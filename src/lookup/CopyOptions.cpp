#include "lookup/CopyOptions.h"

#include "lookup/ClipKey.h"
#include "lookup/TypeDependencies.h"
#include "platform/Application.h"
#include "platform/UserSettings.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Query.h"

#include <map>
#include <QHash>

namespace {

const QString Section = QStringLiteral("CopyOptions");
const QString ScopeKey = QStringLiteral("Scope");
const QString TypesKey = QStringLiteral("WithTypes");

// The IDs of the store's types by folded name; the lowest ID where a name is
// declared twice, as the name list shows it first.
QHash<QString, std::int32_t> typeIds(const Lookup::TableNameList& tables) {
    QHash<QString, std::int32_t> ids;
    Database& db = gJet.Connect();
    Query query(db, QStringLiteral("SELECT DISTINCT ID, Name FROM %1 ORDER BY ID")
                        .arg(Lookup::tableName(tables, Lookup::Types)));
    while (query.next()) {
        if (query.isNull(1))
            continue;
        const QString key = query.text(1).toCaseFolded();
        if (!ids.contains(key))
            ids.insert(key, static_cast<std::int32_t>(query.integer(0)));
    }
    return ids;
}

} // namespace

CopyOptions CopyOptions::load() {
    CopyOptions options;
    const QString app = Application::title();
    ScopeRewrite::fromWord(UserSettings::getSetting(app, Section, ScopeKey), &options.scope);
    options.withTypes = UserSettings::getSetting(app, Section, TypesKey)
                            .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return options;
}

void CopyOptions::save() const {
    const QString app = Application::title();
    UserSettings::saveSetting(app, Section, ScopeKey, ScopeRewrite::toWord(scope));
    UserSettings::saveSetting(app, Section, TypesKey,
                              withTypes ? QStringLiteral("True") : QStringLiteral("False"));
}

namespace ShapedCopy {

QString compose(const Lookup::TableNameList& tables, const std::vector<ListEntry>& clips,
                const CopyOptions& options) {
    gJet.Connect();
    QString text;
    if (!options.withTypes) {
        for (const ListEntry& entry : clips)
            text += Lookup::definitionText(tables, entry.itemData);
    } else {
        std::vector<TypeDependencies::Pick> picks;
        picks.reserve(clips.size());
        for (const ListEntry& entry : clips) {
            const int category = ClipKey::category(entry.itemData);
            picks.push_back({category == Lookup::Types, category == Lookup::Functions, entry.text,
                             Lookup::definitionText(tables, entry.itemData)});
        }
        const QHash<QString, std::int32_t> ids = typeIds(tables);
        std::map<std::int32_t, QString> read;
        text = TypeDependencies::compose(picks, [&](const QString& name) -> std::optional<QString> {
            const auto id = ids.find(name.toCaseFolded());
            if (id == ids.end())
                return std::nullopt;
            auto [it, fresh] = read.try_emplace(*id);
            if (fresh)
                it->second = Lookup::definitionText(tables, ClipKey::make(*id, Lookup::Types));
            return it->second;
        });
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
