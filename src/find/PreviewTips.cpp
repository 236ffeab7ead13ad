#include "find/PreviewTips.h"

#include "find/TipWrap.h"
#include "lookup/PreviewText.h"
#include "lookup/ShapedCopy.h"
#include "messages/ReportThenEnd.h"
#include "store/CJet.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// The tip's frame and margins on both sides, with room to spare.
constexpr int TipMargins = 32;

// The fixed-pitch face at the tooltip's size: tabs and columns of members
// line up, and the folding measures what is drawn.
QFont tipFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QToolTip::font().pointSizeF() > 0)
        font.setPointSizeF(QToolTip::font().pointSizeF());
    return font;
}

} // namespace

PreviewTips::PreviewTips(QAbstractItemView* view, Hooks hooks)
    : QObject(view), m_view(view), m_hooks(std::move(hooks)) {
    view->viewport()->installEventFilter(this);
}

bool PreviewTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_view->indexAt(help->pos());
    QString text;
    if (index.isValid() && m_hooks.storeUnchanged()) {
        if (const std::optional<Declaration> d = m_hooks.declarationAt(index.row())) {
            CJet::Hold::betweenSteps();
            text = trapped(QStringLiteral("frmVorquel.ToolTip"),
                           [&] { return PreviewText::of(m_hooks.tables(), *d, m_hooks.copyOptions()); });
            // Read from a store that replaced the one the row came from: the
            // ID names another declaration there, so nothing is shown.
            if (!m_hooks.storeUnchanged())
                text.clear();
        }
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        // Rich text in a <pre> block keeps the tabs of type members and never
        // mistakes a "<" of the declaration for markup.
        QString shown = ShapedCopy::firstLines(text.trimmed(), Lines);
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Folded to the screen's width in the font the tip is drawn in, so a
        // long Declare is not cut at the screen's edge.
        const QFont font = tipFont();
        const QFontMetrics metrics(font);
        const QScreen* screen = QGuiApplication::screenAt(help->globalPos());
        const int room = (screen ? screen : m_view->screen())->availableGeometry().width() - TipMargins;
        shown = TipWrap::wrap(shown, room,
                              [&metrics](const QString& line) { return metrics.horizontalAdvance(line); });
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<pre style=\"font-family:'%1'\">").arg(font.family()) +
                               shown.toHtmlEscaped() + QStringLiteral("</pre>"),
                           m_view->viewport(), m_view->visualRect(index));
    }
    return true;
}
