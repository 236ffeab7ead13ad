#pragma once

#include <QFont>
#include <QString>

// The forms name their fonts as the Japanese Windows desktop calls them. Each
// name is mapped once to the nearest face installed here: the IPA proportional
// Mincho and Gothic, and the metric-compatible Liberation faces for Times New
// Roman and Arial.
namespace Fonts {

// Idempotent; every form that sets a font calls it first.
void installSubstitutions();

// A font by name, size in points and weight, its pixel size worked out from the
// screen's twips per pixel so that text scales with the rest of the form.
QFont font(const QString& name, double points, bool bold);

// The Japanese desktop's face for controls and menus, "ＭＳ Ｐゴシック" at 9
// points; every window's controls use it.
QFont uiFont();

} // namespace Fonts
