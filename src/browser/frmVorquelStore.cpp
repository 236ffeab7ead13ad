// The main window's answer to a store rebuilt or removed under it.
#include "browser/frmVorquel.h"

#include "messages/CMsg.h"
#include "platform/MousePointer.h"
#include "store/ProgramStore.h"

#include <QLabel>
#include <QListWidget>

bool frmVorquel::checkStoreUnchanged() {
    return storeUnchanged(true);
}

bool frmVorquel::storeUnchanged(bool relist) {
    const StoreWatch::Change change = m_store.check(gMdbPath);
    if (change == StoreWatch::Change::None)
        return true;
    // The clip keys hold IDs of the old store; in the new one the same IDs
    // name other declarations, or none.
    clearClips();
    if (change == StoreWatch::Change::Removed) {
        // Nothing shown may be picked from a store that is gone; the next
        // letter finds no store and offers the converter.
        m_lst0010->clear();
        m_names.clear();
        m_lbl0010->clear();
    }
    gMsg.Information(StoreWatch::message(change));
    if (change == StoreWatch::Change::Replaced && relist) {
        MousePointer::set(MousePointer::Hourglass);
        m_lbl0010->clear();
        ListNames(m_letter);
        MousePointer::set(MousePointer::Default);
    }
    Q_EMIT storeReplaced();
    return false;
}

void frmVorquel::storeRebuiltHere() {
    clearClips();
    m_store.remember(gMdbPath);
    Q_EMIT storeReplaced();
}
