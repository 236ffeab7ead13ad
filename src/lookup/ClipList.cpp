#include "lookup/ClipList.h"

#include "lookup/ShapedCopy.h"
#include "messages/ReportThenEnd.h"
#include "platform/MousePointer.h"

std::optional<int> ClipList::addPick(const std::vector<Declaration>& names, int selectedIndex) {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= names.size())
        return std::nullopt;
    int row = -1;
    trapped(QStringLiteral("frmVorquel.lst0010_DblClick"), [&] {
        MousePointer::set(MousePointer::Hourglass);
        row = add(names[static_cast<std::size_t>(selectedIndex)]);
        MousePointer::set(MousePointer::Default);
    });
    return row;
}

int ClipList::add(const Declaration& entry) {
    const int known = indexOf(entry.clipKey());
    if (known >= 0)
        return known;
    m_entries.push_back(entry);
    return count() - 1;
}

int ClipList::indexOf(ClipKey key) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].category == key.category() && m_entries[i].id == key.id())
            return static_cast<int>(i);
    }
    return -1;
}

bool ClipList::removeSelected(int selectedIndex) {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + selectedIndex);
    return true;
}

QString ClipList::copyText(const Lookup::TableNameList& tables, const CopyOptions& options) const {
    return ShapedCopy::compose(tables, m_entries, options);
}

bool ClipList::CopyDefinitions(const Lookup::TableNameList& tables, const TextSink& sink,
                               const CopyOptions& options) const {
    if (m_entries.empty())
        return false;
    trapped(QStringLiteral("frmVorquel.Copy"), [&] { sink(copyText(tables, options)); });
    return true;
}
