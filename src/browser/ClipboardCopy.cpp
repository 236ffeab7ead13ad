#include "browser/ClipboardCopy.h"

#include "platform/AppError.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ClipboardCopy {

void putText(const QString& text) {
    // Without the application object there is no clipboard to own the text.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw AppError(521, QStringLiteral("クリップボードを開けません。"));
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace ClipboardCopy
