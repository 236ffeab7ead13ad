#include "find/PreviewTips.h"

#include "lookup/PreviewText.h"
#include "messages/ReportThenEnd.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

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
            text = trapped(QStringLiteral("frmVorquel.ToolTip"), [&] {
                return PreviewText::of(m_hooks.tables(), d->name, d->id, d->category, m_hooks.copyOptions());
            });
        }
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        // Rich text in a <pre> block keeps the tabs of type members and never
        // mistakes a "<" of the declaration for markup.
        QString shown = ShapedCopy::firstLines(text.trimmed(), Lines);
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<pre>") + shown.toHtmlEscaped() + QStringLiteral("</pre>"),
                           m_view->viewport(), m_view->visualRect(index));
    }
    return true;
}
