#pragma once

#include <QString>

#include <functional>

// Folds the lines of a preview so that a tooltip fits the screen: a line
// wider than the room is broken after a comma or at a blank, and each
// continuation is indented under the line's own indentation. No character
// but the blanks at a break is dropped; a word wider than the room on its own
// is broken where the room ends.
namespace TipWrap {

// The width a line takes on the screen.
using Measure = std::function<int(const QString&)>;

// What continuation lines start with, after the line's own indentation.
inline const QString Indent = QStringLiteral("    ");

QString wrap(const QString& text, int width, const Measure& measure);

} // namespace TipWrap
