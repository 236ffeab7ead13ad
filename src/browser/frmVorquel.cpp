#include "browser/frmVorquel.h"

#include "app/Globals.h"
#include "app/ReportThenEnd.h"
#include "browser/ClipKey.h"
#include "browser/ClipLabels.h"
#include "browser/ClipboardCopy.h"
#include "convert/AllFormsSetting.h"
#include "convert/frmConvert.h"
#include "copytext/CopyOptionsMenu.h"
#include "find/PreviewTips.h"
#include "find/frmFind.h"
#include "platform/AccessibleNames.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "platform/Screen.h"
#include "platform/WholeRows.h"
#include "resources/Icons.h"
#include "screens/frmAdvice.h"
#include "screens/frmStartUp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int FirstLetter = 65; // "A"
constexpr int LastLetter = 90;  // "Z"

// Client area and controls are laid out in twips, as the window was drawn.
constexpr int ClientWidth = 6525;
constexpr int ClientHeight = 5970;

struct Place {
    int left, top, width, height;
};

void place(QWidget* w, Place p) {
    w->setGeometry(Screen::toPixelsX(p.left), Screen::toPixelsY(p.top), Screen::toPixelsX(p.width),
                   Screen::toPixelsY(p.height));
}

// The row of the selected entry, or -1. Qt's current row is not the same: a
// list that gets the keyboard focus makes its first row current without
// selecting it, and Delete must not act on such a row.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

} // namespace

frmVorquel::frmVorquel() {
    setObjectName(QStringLiteral("frmVorquel"));
    // Fixed single border with minimise button and control box, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadResIcon(501));
    setFont(Fonts::uiFont());
    buildControls();
    buildMenus();
    chainTabOrder();
    installPreviews();
    // Settle the size now: centring measures the window before it shows.
    layout()->activate();
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &frmVorquel::sessionEnding);
}

frmVorquel::~frmVorquel() = default;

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

frmVorquel& frmVorquel::instance() {
    // Never destroyed: the program ends at once, without tearing windows down.
    static frmVorquel* form = new frmVorquel;
    return *form;
}

void frmVorquel::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Screen::toPixelsX(ClientWidth), Screen::toPixelsY(ClientHeight));
    QPalette grey = client->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    client->setPalette(grey);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    // A fixed single border: the window takes the client's size and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (int code = FirstLetter; code <= LastLetter; ++code) {
        auto* button = new QPushButton(QString(QChar(code)), client);
        button->setObjectName(QStringLiteral("cmd0010_%1").arg(code));
        button->setAccessibleName(QStringLiteral("%1 で始まる名前").arg(QChar(code)));
        // Neighbours overlap by 12 twips: pitch 240, width 252.
        place(button, {120 + 240 * (code - FirstLetter), 180, 252, 252});
        connect(button, &QPushButton::clicked, this, [this, code] { cmd0010_Click(code); });
        m_cmd0010[code] = button;
    }

    m_lbl0010 = new QLabel(client);
    m_lbl0010->setObjectName(QStringLiteral("lbl0010"));
    // A single line on all four sides, in the text's colour.
    m_lbl0010->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lbl0010->setLineWidth(1);
    m_lbl0010->setAutoFillBackground(true);
    // The desktop's window colours, text on field, so that a dark scheme
    // gets light text on its dark field rather than black on it.
    m_lbl0010->setBackgroundRole(QPalette::Base);
    m_lbl0010->setForegroundRole(QPalette::Text);
    place(m_lbl0010, {120, 540, 6255, 255});

    m_lst0010 = new QListWidget(client);
    m_lst0010->setObjectName(QStringLiteral("lst0010"));
    place(m_lst0010, {120, 840, 6255, 3120});
    m_lst0020 = new QListWidget(client);
    m_lst0020->setObjectName(QStringLiteral("lst0020"));
    place(m_lst0020, {120, 4020, 4635, 1860});
    m_lst0010->setAccessibleName(QStringLiteral("名前の一覧"));
    m_lst0020->setAccessibleName(QStringLiteral("クリップ一覧"));
    for (QListWidget* list : {m_lst0010, m_lst0020}) {
        WholeRows::fit(list);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A double-click anywhere on the list acts on the selected entry, even
        // below the last one, so it is watched on the viewport itself.
        list->viewport()->installEventFilter(this);
        // Enter and Delete act as the double-click and the Delete button.
        list->installEventFilter(this);
    }
    // Emptying the list is no Click: the label keeps its text until a new
    // entry is selected.
    connect(m_lst0010, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedRow(m_lst0010) >= 0)
            lst0010_Click();
    });

    const struct {
        int index;
        const char16_t* caption;
        int top;
    } buttons[] = {
        {1, u"ｺﾋﾟｰ(&C)", 4020}, {0, u"削除(&L)", 4380}, {2, u"すべて削除(&A)", 4740}, {3, u"終了(&X)", 5580}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), client);
        button->setObjectName(QStringLiteral("cmd0020_%1").arg(b.index));
        button->setAccessibleName(AccessibleNames::fromCaption(button->text()));
        place(button, {4860, b.top, 1500, 285});
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmd0020_Click(index); });
        m_cmd0020[b.index] = button;
    }
}

void frmVorquel::buildMenus() {
    const auto item = [this](QMenu* menu, const QString& name, int index, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFileItem[0] = item(file, QStringLiteral("mnuFileItem"), 0, QStringLiteral("ｺﾝﾊﾞｰﾀ(&V)..."));
    m_mnuAllForms = file->addAction(QStringLiteral("すべての書式を読む(&A)"));
    m_mnuAllForms->setObjectName(QStringLiteral("mnuAllForms"));
    m_mnuAllForms->setCheckable(true);
    m_mnuAllForms->setChecked(AllFormsSetting::enabled());
    m_mnuFileItem[1] = file->addSeparator();
    m_mnuFileItem[1]->setObjectName(QStringLiteral("mnuFileItem_1"));
    m_mnuFileItem[2] = item(file, QStringLiteral("mnuFileItem"), 2, QStringLiteral("終了(&X)"));

    QMenu* def = menuBar()->addMenu(QStringLiteral("定義(&D)"));
    def->setObjectName(QStringLiteral("mnuDef"));
    const QString categories[] = {QStringLiteral("関数"), QStringLiteral("定数"), QStringLiteral("型")};
    for (int i = 0; i < 3; ++i) {
        m_mnuDefItem[i] = item(def, QStringLiteral("mnuDefItem"), i, categories[i]);
        m_mnuDefItem[i]->setCheckable(true);
        m_mnuDefItem[i]->setChecked(i == m_defNo);
    }
    def->addSeparator();
    m_mnuFind = def->addAction(QStringLiteral("検索(&F)..."));
    m_mnuFind->setObjectName(QStringLiteral("mnuDefFind"));
    def->addSeparator();
    m_copyOptions = new CopyOptionsMenu(def, this);
    // The window's shortcut, not the item's: menu items carry no shortcut keys.
    auto* findKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(findKey, &QShortcut::activated, this, &frmVorquel::openFind);
    connect(m_mnuFind, &QAction::triggered, this, &frmVorquel::openFind);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_mnuHelpItem[0] = item(help, QStringLiteral("mnuHelpItem"), 0, QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ(&P)..."));
    m_mnuHelpItem[1] = item(help, QStringLiteral("mnuHelpItem"), 1, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    for (int i : {0, 2})
        connect(m_mnuFileItem[i], &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
    connect(m_mnuAllForms, &QAction::triggered, this, &frmVorquel::mnuAllForms_Click);
    for (int i = 0; i < 3; ++i)
        connect(m_mnuDefItem[i], &QAction::triggered, this, [this, i] { mnuDefItem_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_mnuHelpItem[i], &QAction::triggered, this, [this, i] { mnuHelpItem_Click(i); });
}

void frmVorquel::chainTabOrder() {
    QWidget* previous = nullptr;
    const auto next = [&previous](QWidget* w) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (int code = FirstLetter; code <= LastLetter; ++code)
        next(m_cmd0010[code]);
    next(m_lst0010);
    next(m_lst0020);
    for (int index : {1, 0, 2, 3})
        next(m_cmd0020[index]);
}

void frmVorquel::OpenScreen() {
    trapped(QStringLiteral("frmVorquel.OpenScreen"), [this] {
        setWindowTitle(Application::title());
        m_window.Client(this);
        m_window.AutoCenter();
        m_window.DrawMenuBorder();
        TableNames = Lookup::standardTableNames();
        show();
        frmStartUp::instance().CloseScreen(700);
        frmAdvice::instance().OpenScreen(true);
        mnuDefItem_Click(0);
    });
}

void frmVorquel::mnuDefItem_Click(int index) {
    m_mnuDefItem[m_defNo]->setChecked(false);
    m_mnuDefItem[index]->setChecked(true);
    m_defNo = index;
    m_cmd0010[FirstLetter]->setFocus();
    m_cmd0010[FirstLetter]->click();
}

void frmVorquel::cmd0010_Click(int code) {
    // The letter is listed below in any case, so a change needs no relisting.
    storeUnchanged(false);
    if (!gJet.FileExist(gMdbPath)) {
        try {
            frmStartUp::instance().CloseScreen(1);
        } catch (const AppError&) {
            // The screen only stands in the way of the converter; if it cannot
            // be asked to go, the converter opens all the same.
        }
        mnuFileItem_Click(0);
        if (!gJet.FileExist(gMdbPath))
            return;
        storeRebuiltHere();
    }
    MousePointer::set(MousePointer::Hourglass);
    m_lbl0010->clear();
    ListNames(static_cast<std::int16_t>(code));
    MousePointer::set(MousePointer::Default);
}

void frmVorquel::mnuFileItem_Click(int index) {
    if (index == 0) {
        // The converter deletes the store file, which must not be held open.
        gJet.Disconnect();
        // The converter dialog belongs to the active window. Right after the
        // tips dialog of start-up that may still be the tips dialog, already
        // on its way out and about to take its children with it; the window
        // system tells us of the change only later.
        QApplication::setActiveWindow(this);
        if (frmConvert::Convert()) {
            storeRebuiltHere();
            mnuDefItem_Click(0);
        }
    } else if (index == 2) {
        close();
    }
}

void frmVorquel::mnuAllForms_Click(bool checked) {
    AllFormsSetting::setEnabled(checked);
    // The store was read the other way; it changes only when converted again.
    if (checked && gMsg.Question(AllFormsSetting::convertAgainQuestion()) == 1)
        mnuFileItem_Click(0);
}

void frmVorquel::mnuHelpItem_Click(int index) {
    if (index == 0)
        frmAdvice::instance().OpenScreen(false);
    else
        frmStartUp::instance().OpenScreen(false);
}

void frmVorquel::cmd0020_Click(int index) {
    trapped(QStringLiteral("frmVorquel.cmd0020_Click"), [this, index] {
        if (index == 3) {
            close();
            return;
        }
        MousePointer::set(MousePointer::Hourglass);
        if (index == 0)
            removeSelectedClip();
        else if (index == 1)
            copyClips();
        else if (index == 2)
            clearClips();
        MousePointer::set(MousePointer::Default);
    });
}

void frmVorquel::lst0010_Click() {
    m_lbl0010->setText(m_lst0010->item(selectedRow(m_lst0010))->text());
}

bool frmVorquel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_lst0010 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            lst0010_DblClick();
            return true;
        }
        if (watched == m_lst0020 && key == Qt::Key_Delete) {
            removeSelectedClip();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_lst0010->viewport())
            lst0010_DblClick();
        else if (watched == m_lst0020->viewport())
            lst0020_DblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmVorquel::lst0010_DblClick() {
    // The names shown came from a store that is gone: the pick is dropped
    // with the rest, and the user picks again from the new listing.
    if (selectedRow(m_lst0010) < 0 || !storeUnchanged(true))
        return;
    if (m_clips.AddPick(m_names, selectedRow(m_lst0010), m_defNo)) {
        m_lst0020->addItem(m_clips.entries().back().text);
        relabelClips();
    }
}

void frmVorquel::lst0020_DblClick() {
    removeSelectedClip();
}

void frmVorquel::removeSelectedClip() {
    const int row = selectedRow(m_lst0020);
    if (m_clips.RemoveSelected(row)) {
        delete m_lst0020->takeItem(row);
        // Qt would select the next entry, and a second Delete would remove
        // an entry the user never chose.
        m_lst0020->clearSelection();
        m_lst0020->setCurrentRow(-1);
        relabelClips();
    }
}

void frmVorquel::clearClips() {
    m_clips.Clear();
    m_lst0020->clear();
}

void frmVorquel::copyClips() {
    if (!storeUnchanged(true))
        return;
    // The store may still be replaced while the text is read; such a text
    // mixes two stores and never reaches the clipboard.
    bool replacedWhileReading = false;
    m_clips.CopyDefinitions(
        TableNames,
        [this, &replacedWhileReading](const QString& text) {
            if (m_store.unchanged(gMdbPath))
                ClipboardCopy::putText(text);
            else
                replacedWhileReading = true;
        },
        m_copyOptions->options());
    if (replacedWhileReading)
        storeUnchanged(true);
}

void frmVorquel::ListNames(std::int16_t code) {
    m_letter = code;
    m_lst0010->clear();
    m_names.clear();
    m_names = Lookup::ListNames(Lookup::tableName(TableNames, m_defNo), code);
    for (const ListEntry& entry : m_names)
        m_lst0010->addItem(entry.text);
    if (!m_names.empty())
        m_lst0010->setCurrentRow(0);
}

void frmVorquel::openFind() {
    if (!m_find) {
        m_find = new frmFind(this, frmFind::Hooks{TableNames, [this] { return checkStoreUnchanged(); },
                                                  [this](const ListEntry& e) { addClip(e); },
                                                  [this] {
                                                      return m_copyOptions->options();
                                                  }});
        connect(this, &frmVorquel::storeReplaced, m_find, &frmFind::reload);
        connect(m_copyOptions, &CopyOptionsMenu::changed, m_find, &frmFind::search);
    }
    m_find->OpenScreen();
}

void frmVorquel::addClip(const ListEntry& entry) {
    m_clips.append(entry);
    m_lst0020->addItem(entry.text);
    relabelClips();
}

void frmVorquel::relabelClips() {
    const QStringList labels = ClipLabels::labels(m_clips.entries());
    for (int row = 0; row < m_lst0020->count() && row < labels.size(); ++row)
        m_lst0020->item(row)->setText(labels[row]);
}

void frmVorquel::installPreviews() {
    const auto hooks = [this](auto declarationAt) {
        return PreviewTips::Hooks{declarationAt, [this] { return checkStoreUnchanged(); },
                                  [this] { return m_copyOptions->options(); },
                                  [this] {
                                      return TableNames;
                                  }};
    };
    new PreviewTips(m_lst0010, hooks([this](int row) -> std::optional<PreviewTips::Declaration> {
                        if (row < 0 || static_cast<std::size_t>(row) >= m_names.size())
                            return std::nullopt;
                        const ListEntry& e = m_names[static_cast<std::size_t>(row)];
                        return PreviewTips::Declaration{e.text, e.itemData, m_defNo};
                    }));
    new PreviewTips(
        m_lst0020, hooks([this](int row) -> std::optional<PreviewTips::Declaration> {
            if (row < 0 || row >= m_clips.count())
                return std::nullopt;
            const ListEntry& e = m_clips.entries()[static_cast<std::size_t>(row)];
            return PreviewTips::Declaration{e.text, ClipKey::id(e.itemData), ClipKey::category(e.itemData)};
        }));
}

bool frmVorquel::confirmClose(bool sessionEnds) {
    for (void (*unload)() : {frmStartUp::release, frmAdvice::release}) {
        try {
            unload();
        } catch (const AppError&) {
            // Those screens are going away with the program anyway.
        }
    }
    if (!sessionEnds && gMsg.ExitApplication() == 2)
        return false;
    ProgramEnd::now(0);
}

void frmVorquel::closeEvent(QCloseEvent* event) {
    if (!confirmClose(false))
        event->ignore();
}

void frmVorquel::sessionEnding() {
    confirmClose(true);
}
