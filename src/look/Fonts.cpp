#include "look/Fonts.h"

#include "look/Screen.h"
#include "platform/Conversion.h"

#include <algorithm>

namespace Fonts {

void installSubstitutions() {
    static const bool installed = [] {
        QFont::insertSubstitutions(
            QStringLiteral("ＭＳ Ｐ明朝"),
            {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝"), QStringLiteral("IPAMincho")});
        QFont::insertSubstitutions(
            QStringLiteral("ＭＳ Ｐゴシック"),
            {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAGothic")});
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)installed;
}

QFont font(const QString& name, double points, bool bold) {
    installSubstitutions();
    QFont f(name);
    // A point is 20 twips.
    f.setPixelSize(std::max(1, Conversion::roundToInt(points * 20.0 / Screen::twipsPerPixelY())));
    f.setBold(bold);
    return f;
}

QFont uiFont() {
    return font(QStringLiteral("ＭＳ Ｐゴシック"), 9, false);
}

} // namespace Fonts
