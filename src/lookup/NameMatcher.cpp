#include "lookup/NameMatcher.h"

#include "platform/Blanks.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// How a key holds the query: all of it, at its start, or further in. The
// order is that of the results: the best guess first.
enum class Hold : int { Whole, Start, Inside };

struct Hit {
    std::size_t entry;
    Hold how;
};

// Where a match puts an entry among the results, best first: each way a name
// holds the query, the entry's own name before an alias; then the text.
enum Rank : int { Ranks = 7, InText = 6 };
int rankOf(Hold how, bool byAlias) {
    return 2 * static_cast<int>(how) + (byAlias ? 1 : 0);
}

// The entries of a run that hold the needle, in order, each once, with how
// the first holds it: the first place found is at the start when any is.
std::vector<Hit> entriesHolding(const QByteArray& bytes, const std::vector<qsizetype>& starts,
                                std::string_view needle) {
    std::vector<Hit> found;
    const std::string_view run(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t entry = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = run.find(needle, from);
        if (at == std::string_view::npos)
            break;
        // Hits come in order: the entry is found by walking on, which costs
        // less than a binary search both when they are dense and in all.
        while (entry + 1 < starts.size() && static_cast<std::size_t>(starts[entry + 1]) <= at)
            ++entry;
        const auto begin = static_cast<std::size_t>(starts[entry]);
        // Where the entry's NUL stands.
        const std::size_t end =
            entry + 1 < starts.size() ? static_cast<std::size_t>(starts[entry + 1]) - 1 : run.size() - 1;
        found.push_back({entry, at != begin                    ? Hold::Inside
                                : end - begin == needle.size() ? Hold::Whole
                                                               : Hold::Start});
        // The rest of this entry can add nothing.
        if (entry + 1 == starts.size())
            break;
        from = static_cast<std::size_t>(starts[entry + 1]);
    }
    return found;
}

// The same, key by key, for a needle the runs cannot take.
template <typename Key>
std::vector<Hit> keysHolding(std::size_t count, const Key& key, const QString& needle) {
    std::vector<Hit> found;
    for (std::size_t i = 0; i < count; ++i) {
        const QString k = key(i);
        if (k == needle)
            found.push_back({i, Hold::Whole});
        else if (k.startsWith(needle))
            found.push_back({i, Hold::Start});
        else if (k.contains(needle))
            found.push_back({i, Hold::Inside});
    }
    return found;
}

} // namespace

void NameMatcher::Run::append(const QString& folded) {
    starts.push_back(bytes.size());
    // UTF-8 keeps a match of whole characters: a needle of whole characters
    // found in the bytes is found in the text, and only there.
    bytes += folded.toUtf8();
    bytes += '\0';
}

QString NameMatcher::Run::at(std::size_t index) const {
    const qsizetype begin = starts[index];
    const qsizetype end = index + 1 < starts.size() ? starts[index + 1] : bytes.size();
    return QString::fromUtf8(bytes.constData() + begin, end - begin - 1);
}

QStringView NameMatcher::trimmed(QStringView query) {
    return Blanks::trimmed(query);
}

QString NameMatcher::fold(QStringView text) {
    // Declarations are nearly all ASCII; compatibility normalisation is
    // costly and changes nothing there.
    if (isAscii(text))
        return text.toString().toCaseFolded();
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

void NameMatcher::add(int category, std::int32_t id, const QString& name, QStringView text,
                      const QStringList& aliases) {
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return;
    const auto c = static_cast<std::size_t>(category);
    Declaration entry;
    entry.category = category;
    entry.id = id;
    entry.name = name;
    m_categories[c].push_back(std::move(entry));
    const QString foldedName = fold(name);
    m_names[c].append(foldedName);
    m_texts[c].append(fold(text));
    QStringList seen{foldedName};
    Aliases& own = m_aliases[c];
    for (const QString& alias : aliases) {
        const QString folded = fold(alias);
        if (folded.isEmpty() || seen.contains(folded))
            continue;
        seen << folded;
        own.run.append(folded);
        own.owners.push_back(m_categories[c].size() - 1);
        Declaration record = m_categories[c].back();
        record.foundBy = alias;
        own.found.push_back(std::move(record));
    }
}

std::size_t NameMatcher::indexOf(const Declaration& entry) const {
    const auto c = static_cast<std::size_t>(entry.category);
    const std::vector<Declaration>& entries = m_categories[c];
    const std::less<const Declaration*> before;
    if (!before(&entry, entries.data()) && before(&entry, entries.data() + entries.size()))
        return static_cast<std::size_t>(&entry - entries.data());
    return m_aliases[c].owners[static_cast<std::size_t>(&entry - m_aliases[c].found.data())];
}

std::vector<NameMatcher::Alias> NameMatcher::aliases(const Declaration& entry) const {
    std::vector<Alias> all;
    const std::size_t index = indexOf(entry);
    const Aliases& own = m_aliases[static_cast<std::size_t>(entry.category)];
    auto it = std::lower_bound(own.owners.begin(), own.owners.end(), index);
    for (; it != own.owners.end() && *it == index; ++it) {
        const auto k = static_cast<std::size_t>(it - own.owners.begin());
        all.push_back({own.found[k].foundBy, own.run.at(k)});
    }
    return all;
}

QString NameMatcher::foldedName(const Declaration& entry) const {
    return m_names[static_cast<std::size_t>(entry.category)].at(indexOf(entry));
}

QString NameMatcher::foldedText(const Declaration& entry) const {
    return m_texts[static_cast<std::size_t>(entry.category)].at(indexOf(entry));
}

void NameMatcher::clear() {
    for (auto& entries : m_categories)
        entries.clear();
    m_names = {};
    m_texts = {};
    m_aliases = {};
}

int NameMatcher::size() const {
    std::size_t n = 0;
    for (const auto& entries : m_categories)
        n += entries.size();
    return static_cast<int>(n);
}

const std::vector<Declaration>& NameMatcher::entries(int category) const {
    static const std::vector<Declaration> none;
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return none;
    return m_categories[static_cast<std::size_t>(category)];
}

std::vector<const Declaration*> NameMatcher::find(const QString& query, int category, bool inText) const {
    std::vector<const Declaration*> found;
    const QString folded = fold(trimmed(query));
    if (folded.isEmpty())
        return found;
    const QByteArray bytes = folded.toUtf8();
    // A NUL in the query would match across the end of an entry in the runs:
    // such a query is matched entry by entry.
    const bool entryByEntry = bytes.contains('\0');
    const std::string_view needle(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const auto holding = [&](const Run& run) {
        return entryByEntry ? keysHolding(
                                  run.starts.size(), [&run](std::size_t i) { return run.at(i); }, folded)
                            : entriesHolding(run.bytes, run.starts, needle);
    };
    // Every category adds to each group in turn, so that a group keeps the
    // categories' order.
    std::array<std::vector<const Declaration*>, Ranks> groups;
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        if (category >= 0 && static_cast<std::size_t>(category) != c)
            continue;
        const std::vector<Declaration>& entries = m_categories[c];
        const Aliases& aliases = m_aliases[c];
        const std::vector<Hit> names = holding(m_names[c]);
        const std::vector<Hit> byAlias = holding(aliases.run);
        const std::vector<Hit> texts = inText ? holding(m_texts[c]) : std::vector<Hit>();
        // The three lists in entry order, merged: each entry once, where its
        // best match puts it.
        std::size_t i = 0;
        std::size_t j = 0;
        std::size_t k = 0;
        while (i < names.size() || j < byAlias.size() || k < texts.size()) {
            std::size_t entry = entries.size();
            if (i < names.size())
                entry = std::min(entry, names[i].entry);
            if (j < byAlias.size())
                entry = std::min(entry, aliases.owners[byAlias[j].entry]);
            if (k < texts.size())
                entry = std::min(entry, texts[k].entry);
            int best = Ranks;
            const Declaration* pick = &entries[entry];
            if (i < names.size() && names[i].entry == entry)
                best = rankOf(names[i++].how, false);
            for (; j < byAlias.size() && aliases.owners[byAlias[j].entry] == entry; ++j) {
                if (const int rank = rankOf(byAlias[j].how, true); rank < best) {
                    best = rank;
                    pick = &aliases.found[byAlias[j].entry];
                }
            }
            if (k < texts.size() && texts[k].entry == entry) {
                best = std::min<int>(best, InText);
                ++k;
            }
            groups[static_cast<std::size_t>(best)].push_back(pick);
        }
    }
    std::size_t total = 0;
    for (const auto& group : groups)
        total += group.size();
    found.reserve(total);
    for (const auto& group : groups)
        found.insert(found.end(), group.begin(), group.end());
    return found;
}
