#include "lookup/ClipList.h"

#include "lookup/ClipKey.h"
#include "messages/ReportThenEnd.h"
#include "platform/MousePointer.h"

std::optional<int> ClipList::AddPick(const std::vector<ListEntry>& names, int selectedIndex, int category) {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= names.size())
        return std::nullopt;
    int row = -1;
    trapped(QStringLiteral("frmVorquel.lst0010_DblClick"), [&] {
        MousePointer::set(MousePointer::Hourglass);
        const ListEntry& picked = names[static_cast<std::size_t>(selectedIndex)];
        row = add(ListEntry{picked.text, ClipKey::make(picked.itemData, category)});
        MousePointer::set(MousePointer::Default);
    });
    return row;
}

int ClipList::add(const ListEntry& entry) {
    const int known = indexOf(entry.itemData);
    if (known >= 0)
        return known;
    m_entries.push_back(entry);
    return count() - 1;
}

int ClipList::indexOf(std::int32_t clipKey) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].itemData == clipKey)
            return static_cast<int>(i);
    }
    return -1;
}

bool ClipList::RemoveSelected(int selectedIndex) {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + selectedIndex);
    return true;
}

QString ClipList::CopyText(const Lookup::TableNameList& tables, const CopyOptions& options) const {
    return ShapedCopy::compose(tables, m_entries, options);
}

bool ClipList::CopyDefinitions(const Lookup::TableNameList& tables, const TextSink& sink,
                               const CopyOptions& options) const {
    if (m_entries.empty())
        return false;
    trapped(QStringLiteral("frmVorquel.Copy"), [&] { sink(CopyText(tables, options)); });
    return true;
}
