#include "browser/frmVorquel.h"

#include "look/AccessibleNames.h"
#include "look/Fonts.h"
#include "look/Screen.h"
#include "look/WholeRows.h"
#include "lookup/ClipLabels.h"
#include "messages/CMsg.h"
#include "messages/ReportThenEnd.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "resources/Icons.h"
#include "screens/frmAdvice.h"
#include "screens/frmStartUp.h"
#include "store/ProgramStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {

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
    if (watched == m_lst0020 && event->type() == QEvent::FocusIn)
        selectOnKeyboardFocus(static_cast<QFocusEvent*>(event)->reason());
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
    if (const std::optional<int> row = m_clips.addPick(m_names, selectedRow(m_lst0010)))
        showClip(*row);
}

void frmVorquel::lst0020_DblClick() {
    removeSelectedClip();
}

void frmVorquel::selectOnKeyboardFocus(Qt::FocusReason reason) {
    // Reached by Tab, the focus frame stands on an entry; without it being
    // selected, Delete and 削除 would do nothing the user can see why.
    const bool byKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (!byKeyboard || m_lst0020->count() == 0 || !m_lst0020->selectedItems().isEmpty())
        return;
    m_lst0020->setCurrentRow(std::max(m_lst0020->currentRow(), 0));
}

void frmVorquel::removeSelectedClip() {
    const int row = selectedRow(m_lst0020);
    if (m_clips.removeSelected(row)) {
        delete m_lst0020->takeItem(row);
        // Qt would select the next entry, and a second Delete would remove
        // an entry the user never chose.
        m_lst0020->clearSelection();
        m_lst0020->setCurrentRow(-1);
        relabelClips();
    }
}

void frmVorquel::clearClips() {
    m_clips.clear();
    m_lst0020->clear();
}

void frmVorquel::ListNames(std::int16_t code) {
    m_letter = code;
    m_lst0010->clear();
    m_names.clear();
    m_names = Lookup::ListNames(TableNames, m_defNo, code);
    for (const Declaration& entry : m_names)
        m_lst0010->addItem(entry.name);
    if (!m_names.empty())
        m_lst0010->setCurrentRow(0);
}

void frmVorquel::addClip(const Declaration& entry) {
    showClip(m_clips.add(entry));
}

void frmVorquel::showClip(int row) {
    if (row >= m_lst0020->count()) {
        m_lst0020->addItem(m_clips.entries()[static_cast<std::size_t>(row)].name);
        relabelClips();
        return;
    }
    // Picked before: the entry the user meant is shown selected, so that the
    // second pick is seen to have found it and Delete acts on it.
    m_lst0020->setCurrentRow(row);
    m_lst0020->scrollToItem(m_lst0020->item(row));
}

void frmVorquel::relabelClips() {
    const QStringList labels = ClipLabels::labels(m_clips.entries());
    for (int row = 0; row < m_lst0020->count() && row < labels.size(); ++row)
        m_lst0020->item(row)->setText(labels[row]);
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
