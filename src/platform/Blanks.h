#pragma once

#include <QString>

// Blanks a user may type around a path: the ASCII space and the full-width
// space of Japanese input.
namespace Blanks {
bool isBlank(QChar c);
QString trim(const QString& text);
} // namespace Blanks
