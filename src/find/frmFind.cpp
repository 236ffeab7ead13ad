#include "find/frmFind.h"

#include "find/FindResultsModel.h"
#include "find/NamesLoader.h"
#include "look/Screen.h"
#include "look/WindowFrame.h"
#include "lookup/PreviewText.h"
#include "messages/ReportThenEnd.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/UserSettings.h"
#include "store/CJet.h"
#include "store/Category.h"
#include "store/ProgramStore.h"
#include "winutil/Beside.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("Find");

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmFind::frmFind(QWidget* owner, Hooks hooks) : QDialog(owner), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(false);
    setSizeGripEnabled(true);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setClearButtonEnabled(true);
    auto* caption = new QLabel(QStringLiteral("名前(&N):"), this);
    caption->setBuddy(m_text);

    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("cboCategory"));
    m_category->addItem(QStringLiteral("すべて"));
    for (const Category::Info& category : Category::all())
        m_category->addItem(category.caption);
    m_inText = new QCheckBox(QStringLiteral("宣言の中も探す(&T)"), this);
    m_inText->setObjectName(QStringLiteral("chkText"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));

    m_model = new FindResultsModel(this);
    m_results = new QTreeView(this);
    m_results->setObjectName(QStringLiteral("lstResults"));
    m_results->setModel(m_model);
    m_results->setRootIsDecorated(false);
    m_results->setItemsExpandable(false);
    // Every row alike: the view then measures one row, not thousands.
    m_results->setUniformRowHeights(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->header()->setStretchLastSection(false);
    m_results->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A fixed width for the category: fitting it to the contents would
    // measure rows at every keystroke.
    m_results->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_results->header()->resizeSection(
        1, m_results->fontMetrics().horizontalAdvance(QStringLiteral("分類分類")) + m_results->indentation());

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("txtPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setTabStopDistance(QFontMetricsF(m_preview->font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    m_preview->setMinimumHeight(QFontMetrics(m_preview->font()).lineSpacing() * 7);

    m_add = new QPushButton(QStringLiteral("クリップに追加(&A)"), this);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Enter belongs to the results, never to a default button.
    for (QPushButton* b : {m_add, close})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_text, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_category);
    options->addWidget(m_inText);
    options->addStretch(1);
    options->addWidget(m_count);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(m_results, 3);
    layout->addWidget(m_preview, 2);
    layout->addLayout(buttons);
    resize(480, 460);

    m_text->installEventFilter(this);
    m_results->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, &frmFind::search);
    connect(m_category, &QComboBox::currentIndexChanged, this, &frmFind::search);
    connect(m_inText, &QCheckBox::toggled, this, &frmFind::search);
    connect(m_results->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmFind::showPreview);
    connect(m_results, &QTreeView::doubleClicked, this, &frmFind::addSelected);
    connect(m_add, &QPushButton::clicked, this, &frmFind::addSelected);
    connect(close, &QPushButton::clicked, this, &frmFind::reject);
    m_loader = new NamesLoader(this, [this](NamesLoader::Read read) {
        // A store replaced while it was read: the owner reloads us, which
        // starts a read of the new one, and these names are dropped.
        if (!m_hooks.storeUnchanged())
            return;
        trapped(QStringLiteral("frmFind.Search"), [&] {
            if (read.error)
                throw *read.error;
            m_matcher = std::move(read.names);
        });
        showResults();
        Q_EMIT namesLoaded();
    });
    showResults();
}

frmFind::~frmFind() = default;

void frmFind::OpenScreen() {
    if (!m_placed) {
        restorePosition();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    m_text->selectAll();
    // Read while the user starts typing, not at the first key.
    if (!m_matcher && !m_loader->loading())
        loadNames();
}

void frmFind::reload() {
    m_matcher.reset();
    // A hidden window reads the new store when it is shown again.
    if (isVisible() || m_loader->loading())
        loadNames();
    showResults();
}

void frmFind::loadNames() {
    m_loader->start(gMdbPath, m_hooks.tables);
}

void frmFind::search() {
    m_hooks.reloadIfStoreReplaced();
    showResults();
}

void frmFind::showResults() {
    std::vector<const Declaration*> found;
    const QString text = m_text->text();
    // Keys typed before the names are in keep the box; the results come
    // when the names do.
    if (!text.isEmpty() && !m_matcher && !m_loader->loading())
        loadNames();
    if (!text.isEmpty() && m_matcher) {
        trapped(QStringLiteral("frmFind.Search"), [&] {
            found = m_matcher->find(text, m_category->currentIndex() - 1, m_inText->isChecked());
        });
    }
    m_model->setResults(std::move(found));
    if (text.isEmpty())
        m_count->clear();
    else if (!m_matcher)
        m_count->setText(QStringLiteral("読み込み中…"));
    else
        m_count->setText(QStringLiteral("%1 件").arg(m_model->rowCount()));
    m_add->setEnabled(m_model->rowCount() > 0);
    // The best guess is the first match, so that typing and Enter add it.
    if (m_model->rowCount() > 0)
        m_results->setCurrentIndex(m_model->index(0, 0));
    else
        m_preview->clear();
}

int frmFind::selectedRow() const {
    const QModelIndexList rows = m_results->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void frmFind::showPreview() {
    m_preview->clear();
    if (selectedRow() < 0 || !m_hooks.storeUnchanged())
        return;
    // Looked up after the check: a reload replaces the entries.
    const Declaration* e = m_model->entry(selectedRow());
    if (!e)
        return;
    CJet::Hold::betweenSteps();
    const QString text = trapped(QStringLiteral("frmFind.Preview"),
                                 [&] { return PreviewText::of(m_hooks.tables, *e, m_hooks.copyOptions()); });
    // A store put in place between the check and the read gives the ID's
    // declaration in the new store, another one: that text is dropped, and
    // the owner's reload searches again and previews afresh.
    if (!m_hooks.storeUnchanged())
        return;
    m_preview->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void frmFind::addSelected() {
    if (selectedRow() < 0 || !m_hooks.storeUnchanged())
        return;
    const Declaration* e = m_model->entry(selectedRow());
    if (!e)
        return;
    trapped(QStringLiteral("frmFind.Add"), [&] { m_hooks.addClip(*e); });
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key) && (watched == m_text || watched == m_results)) {
            addSelected();
            return true;
        }
        // Moving through the results without leaving the box.
        if (watched == m_text && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                                  key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_results, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The program ends without tearing windows down, so the place is kept
    // as it changes, not at the end.
    if (isVisible())
        savePosition();
}

void frmFind::hideEvent(QHideEvent* event) {
    savePosition();
    QDialog::hideEvent(event);
}

void frmFind::savePosition() {
    try {
        const QString app = Application::title();
        UserSettings::saveSetting(app, Section, QStringLiteral("Left"), QString::number(pos().x()));
        UserSettings::saveSetting(app, Section, QStringLiteral("Top"), QString::number(pos().y()));
    } catch (const AppError&) {
        // A place not remembered costs the user one move next time; not
        // worth interrupting the search for.
    }
}

void frmFind::restorePosition() {
    const QString app = Application::title();
    bool okLeft = false;
    bool okTop = false;
    const int left = UserSettings::getSetting(app, Section, QStringLiteral("Left")).toInt(&okLeft);
    const int top = UserSettings::getSetting(app, Section, QStringLiteral("Top")).toInt(&okTop);
    const std::optional<PixelRect> work = Screen::workArea();
    const QRect area =
        work ? QRect(work->left, work->top, work->width(), work->height()) : screen()->availableGeometry();
    // Outer size, the frame included, also before the first show.
    const QSize outer = size().grownBy(WindowFrame::extents(this));
    QPoint place;
    if (okLeft && okTop)
        place = QPoint(left, top);
    else if (parentWidget())
        // At first beside the main window, not over its buttons.
        place = Beside::place(parentWidget()->frameGeometry(), outer, area);
    // Kept on the screen: a place saved on a larger or second monitor must
    // not put the window out of reach.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    move(place);
}
