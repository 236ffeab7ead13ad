#pragma once

#include <QString>

#include <cstdint>

// One entry of a list box as the browser keeps it: the text the list shows
// and the 32-bit item data stored with it. In the name list the item data is
// the declaration's ID, in the clip list its clip key.
struct ListEntry {
    QString text;
    std::int32_t itemData = 0;

    bool operator==(const ListEntry&) const = default;
};
