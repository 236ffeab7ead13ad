#pragma once

#include "lookup/CopyOptions.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;

// The copy options as checkable items of a menu: the three scopes (one of
// them checked) and "with the types it uses". Checked as the user last left
// them; every change is stored at once.
class CopyOptionsMenu : public QObject {
    Q_OBJECT
public:
    // Appends the items to menu; object names mnuCopyScope_0..2 and
    // mnuCopyTypes.
    CopyOptionsMenu(QMenu* menu, QObject* parent);

    CopyOptions options() const { return m_options; }

Q_SIGNALS:
    void changed();

private:
    void store();

    CopyOptions m_options;
    std::array<QAction*, 3> m_scopes{};
    QAction* m_withTypes = nullptr;
};
