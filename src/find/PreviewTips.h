#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractItemView;

// Shows the copy text of the declaration under the mouse as a list's
// tooltip: the first lines only, so a long type stays on the screen.
class PreviewTips : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The declaration a row stands for; nothing for a row without one.
        std::function<std::optional<Declaration>(int row)> declarationAt;
        // False when the store was replaced since the list was filled: then
        // the row stands for nothing any more.
        std::function<bool()> storeUnchanged;
        std::function<CopyOptions()> copyOptions;
        std::function<Lookup::TableNameList()> tables;
    };

    static constexpr int Lines = 15;

    // Watches the view's viewport; owned by the view.
    PreviewTips(QAbstractItemView* view, Hooks hooks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    Hooks m_hooks;
};
