#include "lookup/NameMatcher.h"

#include <QStringMatcher>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The entries of a run that hold the needle, in order, each once.
std::vector<std::size_t> entriesHolding(const QByteArray& bytes, const std::vector<qsizetype>& starts,
                                        std::string_view needle) {
    std::vector<std::size_t> found;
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
        found.push_back(entry);
        // The rest of this entry can add nothing.
        if (entry + 1 == starts.size())
            break;
        from = static_cast<std::size_t>(starts[entry + 1]);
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

QString NameMatcher::fold(QStringView text) {
    // Declarations are nearly all ASCII; compatibility normalisation is
    // costly and changes nothing there.
    if (isAscii(text))
        return text.toString().toCaseFolded();
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

void NameMatcher::add(int category, std::int32_t id, const QString& name, QStringView text) {
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return;
    const auto c = static_cast<std::size_t>(category);
    Declaration entry;
    entry.category = category;
    entry.id = id;
    entry.name = name;
    m_categories[c].push_back(std::move(entry));
    m_names[c].append(fold(name));
    m_texts[c].append(fold(text));
}

std::size_t NameMatcher::indexOf(const Declaration& entry) const {
    return static_cast<std::size_t>(&entry - m_categories[static_cast<std::size_t>(entry.category)].data());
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
    const QString folded = fold(query);
    if (folded.isEmpty())
        return found;
    const QByteArray bytes = folded.toUtf8();
    // A NUL in the query would match across the end of an entry in the runs:
    // such a query is matched entry by entry.
    const bool entryByEntry = bytes.contains('\0');
    const std::string_view needle(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const QStringMatcher matcher(folded, Qt::CaseSensitive);
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        if (category >= 0 && static_cast<std::size_t>(category) != c)
            continue;
        const std::vector<Declaration>& entries = m_categories[c];
        if (entryByEntry) {
            for (const Declaration& entry : entries)
                if (matcher.indexIn(foldedName(entry)) >= 0 ||
                    (inText && matcher.indexIn(foldedText(entry)) >= 0))
                    found.push_back(&entry);
            continue;
        }
        std::vector<std::size_t> hits = entriesHolding(m_names[c].bytes, m_names[c].starts, needle);
        if (inText) {
            const std::vector<std::size_t> inTexts =
                entriesHolding(m_texts[c].bytes, m_texts[c].starts, needle);
            std::vector<std::size_t> both;
            both.reserve(hits.size() + inTexts.size());
            std::set_union(hits.begin(), hits.end(), inTexts.begin(), inTexts.end(),
                           std::back_inserter(both));
            hits = std::move(both);
        }
        for (std::size_t i : hits)
            found.push_back(&entries[i]);
    }
    return found;
}
