#pragma once

#include "lookup/ClipList.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"
#include "lookup/StoreWatch.h"
#include "winutil/CWindow.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CopyOptionsMenu;
class frmFind;
class QAction;
class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;

// The main window: the category menu, the letter buttons, the name list and
// the clip list with its buttons. It stays open for the whole run; a close
// that is not cancelled ends the program.
//
// Every control carries its control name as its object name ("cmd0010_65",
// "lst0010", "mnuDefItem_2", ...; array members with their index), so that
// tests and tools can find it.
class frmVorquel : public QMainWindow {
    Q_OBJECT
public:
    frmVorquel();
    ~frmVorquel() override;

    // The program-wide instance, created on first use.
    static frmVorquel& instance();

    // Prepares and shows the window and runs the opening sequence: the tips
    // dialog of start-up, then the functions beginning with "A" (or the
    // converter when there is no store yet).
    void OpenScreen();

    // The current category: 0 functions, 1 constants, 2 types.
    std::int32_t DefNo() const { return m_defNo; }

    // Whether the store is still the one the lists and the clip list came
    // from. When it was rebuilt or removed under the window, the clip list is
    // cleared, the user is told why, the current listing is redone, and
    // storeReplaced is emitted; the result is then false. Other windows that
    // show or add declarations call this first.
    bool checkStoreUnchanged();

Q_SIGNALS:
    // The store was replaced (by this window's converter or from outside):
    // whatever was read from the old one is stale.
    void storeReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // The desktop session is ending: the program ends without asking.
    void sessionEnding();

private:
    // The letter buttons' character codes, "A" to "Z".
    static constexpr int FirstLetter = 65;
    static constexpr int LastLetter = 90;

    void buildControls();
    void buildMenus();
    void chainTabOrder();

    void cmd0010_Click(int code);
    void mnuDefItem_Click(int index);
    void mnuFileItem_Click(int index);
    void mnuAllForms_Click(bool checked);
    void mnuHelpItem_Click(int index);
    void cmd0020_Click(int index);
    void lst0010_Click();
    void lst0010_DblClick();
    void lst0020_DblClick();

    void ListNames(std::int16_t code);
    // checkStoreUnchanged, with the relisting left to a caller that lists anyway.
    bool storeUnchanged(bool relist);
    // After the window's own converter rebuilt the store.
    void storeRebuiltHere();
    void removeSelectedClip();
    // The clip list reached by keyboard with nothing selected selects its
    // current entry.
    void selectOnKeyboardFocus(Qt::FocusReason reason);
    void copyClips();
    void clearClips();

    // Added for finding and paste-ready copies.
    void openFind();
    void addClip(const Declaration& entry);
    // Mirrors the clip list's row after an add: a new row is appended, one
    // already there is selected.
    void showClip(int row);
    void relabelClips();
    void installPreviews();

    // The close request; asks unless the session is ending.
    bool confirmClose(bool sessionEnds);

    CWindow m_window;
    std::int32_t m_defNo = 0;
    Lookup::TableNameList TableNames;
    // What the two list boxes show, entry for entry: the declarations they stand for.
    std::vector<Declaration> m_names;
    ClipList m_clips;
    StoreWatch m_store;
    // The letter of the last listing, listed again when the store changes.
    std::int16_t m_letter = 65;

    std::map<int, QPushButton*> m_cmd0010;
    std::array<QPushButton*, 4> m_cmd0020{};
    QLabel* m_lbl0010 = nullptr;
    QListWidget* m_lst0010 = nullptr;
    QListWidget* m_lst0020 = nullptr;
    std::array<QAction*, 3> m_mnuFileItem{};
    QAction* m_mnuAllForms = nullptr;
    std::array<QAction*, Category::Count> m_mnuDefItem{};
    std::array<QAction*, 2> m_mnuHelpItem{};
    QAction* m_mnuFind = nullptr;
    CopyOptionsMenu* m_copyOptions = nullptr;
    frmFind* m_find = nullptr;
};
