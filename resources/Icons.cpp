#include "resources/Icons.h"

#include "platform/AppError.h"

#include <QPixmap>

// The icons live in a static library; nothing else would pull their
// registration into the program. Outside any namespace, as the resource
// registration must be.
static void ensureIconResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

QImage LoadResPicture(int id, int size) {
    ensureIconResources();
    QImage image(QStringLiteral(":/icons/%1-%2.xpm").arg(id).arg(size));
    if (image.isNull())
        throw AppError(326, QStringLiteral("識別子 '%1' のリソースが見つかりません。").arg(id));
    return image;
}

QIcon LoadResIcon(int id) {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(LoadResPicture(id, size)));
    return icon;
}
