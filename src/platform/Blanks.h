#pragma once

#include <QString>
#include <QStringView>

// Blanks a user may type around a path: the ASCII space and the full-width
// space of Japanese input.
namespace Blanks {
bool isBlank(QChar c);
QString trim(const QString& text);
QStringView trimmed(QStringView text);
} // namespace Blanks
