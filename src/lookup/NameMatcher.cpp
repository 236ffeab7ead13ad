#include "lookup/NameMatcher.h"

#include <QStringMatcher>

namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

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
    m_categories[static_cast<std::size_t>(category)].push_back(
        Entry{category, id, name, fold(name), fold(text)});
}

void NameMatcher::clear() {
    for (auto& entries : m_categories)
        entries.clear();
}

int NameMatcher::size() const {
    std::size_t n = 0;
    for (const auto& entries : m_categories)
        n += entries.size();
    return static_cast<int>(n);
}

const std::vector<NameMatcher::Entry>& NameMatcher::entries(int category) const {
    static const std::vector<Entry> none;
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return none;
    return m_categories[static_cast<std::size_t>(category)];
}

std::vector<const NameMatcher::Entry*> NameMatcher::find(const QString& query, int category,
                                                         bool inText) const {
    std::vector<const Entry*> found;
    const QString folded = fold(query);
    if (folded.isEmpty())
        return found;
    const QStringMatcher matcher(folded, Qt::CaseSensitive);
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        if (category >= 0 && static_cast<std::size_t>(category) != c)
            continue;
        for (const Entry& entry : m_categories[c]) {
            if (matcher.indexIn(entry.foldedName) >= 0 || (inText && matcher.indexIn(entry.foldedText) >= 0))
                found.push_back(&entry);
        }
    }
    return found;
}
