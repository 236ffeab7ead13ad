#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"
#include "lookup/NameMatcher.h"

#include <QDialog>

#include <functional>
#include <optional>

class FindResultsModel;
class NamesLoader;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

// The find window: a name (or text) typed in part, the matches of every
// category or of one, the selected match's copy text, and Enter to add it to
// the main window's clip list. Modeless and owned by the main window, which
// keeps one and shows it again; Escape hides it.
class frmFind : public QDialog {
    Q_OBJECT
public:
    // What the find window needs from its owner.
    struct Hooks {
        Lookup::TableNameList tables;
        // False when the store was replaced since the last call; the owner
        // then has told everyone (see reload).
        std::function<bool()> storeUnchanged;
        // Before a search: when the store was replaced, the owner tells
        // everyone now (see reload), so the search runs on the new names.
        std::function<void()> reloadIfStoreReplaced;
        // Adds a declaration to the clip list.
        std::function<void(const Declaration&)> addClip;
        std::function<CopyOptions()> copyOptions;
    };

    frmFind(QWidget* owner, Hooks hooks);
    ~frmFind() override;

    // Shows the window where the user left it, on the screen, with the
    // search box ready for typing.
    void OpenScreen();

    // The names in memory are from a store that is gone: forget them and
    // search again in the new one.
    void reload();

    // Searches again with the current box; the preview follows.
    void search();

    // True once the names of the current store are in memory.
    bool namesReady() const { return m_matcher.has_value(); }

Q_SIGNALS:
    // The names came in and the results of the box were shown from them.
    void namesLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showResults();
    void loadNames();
    void showPreview();
    void addSelected();
    int selectedRow() const;
    void savePosition();
    void restorePosition();

    Hooks m_hooks;
    std::optional<NameMatcher> m_matcher;
    NamesLoader* m_loader = nullptr;
    FindResultsModel* m_model = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_category = nullptr;
    QCheckBox* m_inText = nullptr;
    QLabel* m_count = nullptr;
    QTreeView* m_results = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QPushButton* m_add = nullptr;
    bool m_placed = false;
};
