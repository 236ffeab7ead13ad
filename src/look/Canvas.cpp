#include "look/Canvas.h"

#include "look/Fonts.h"
#include "look/VoicedMarks.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr auto kCanvasName = "vorquel-canvas";
}

Canvas* Canvas::of(QWidget* widget) {
    if (!widget)
        return nullptr;
    if (auto* existing = widget->findChild<Canvas*>(QLatin1String(kCanvasName), Qt::FindDirectChildrenOnly))
        return existing;
    return new Canvas(widget);
}

Canvas* Canvas::ofForm(QWidget* form) {
    if (auto* owner = dynamic_cast<ClientAreaOwner*>(form))
        return of(owner->clientArea());
    if (auto* main = qobject_cast<QMainWindow*>(form); main && main->centralWidget())
        return of(main->centralWidget());
    return of(form);
}

Canvas::Canvas(QWidget* widget) : QObject(widget), m_widget(widget) {
    setObjectName(QLatin1String(kCanvasName));
    m_backColor = widget->palette().color(widget->backgroundRole());
    m_fontName = widget->font().family();
    m_fontSize = widget->font().pointSizeF() > 0 ? widget->font().pointSizeF() : 9;
    m_fontBold = widget->font().bold();
    widget->installEventFilter(this);
}

QSize Canvas::clientSize() const {
    if (!m_widget)
        return {};
    // Forms draw before they first show; lay them out so that the client area
    // already has the size it will show with.
    if (!m_widget->isVisible()) {
        QWidget* window = m_widget->window();
        window->ensurePolished();
        if (window->layout())
            window->layout()->activate();
    }
    return m_widget->size();
}

double Canvas::scaleWidth() const {
    return Screen::toTwipsX(clientSize().width());
}

double Canvas::scaleHeight() const {
    return Screen::toTwipsY(clientSize().height());
}

QImage& Canvas::image() {
    // Kept at the screen's own resolution: at a device pixel ratio of 2 the
    // text and the lines are drawn with four times the pixels rather than
    // blown up from a small image.
    const qreal ratio = m_widget ? m_widget->devicePixelRatioF() : 1.0;
    const QSize logical =
        m_image.isNull() ? QSize() : (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
    const QSize wanted = clientSize().expandedTo(logical);
    if (wanted != logical || ratio != m_image.devicePixelRatio()) {
        QImage grown((QSizeF(wanted) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        grown.setDevicePixelRatio(ratio);
        grown.fill(m_backColor);
        if (!m_image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_image);
        }
        m_image = grown;
    }
    return m_image;
}

void Canvas::setBackColor(const QColor& color) {
    m_backColor = color;
    if (m_widget) {
        QPalette pal = m_widget->palette();
        pal.setColor(m_widget->backgroundRole(), color);
        m_widget->setPalette(pal);
    }
    cls();
}

QFont Canvas::font() const {
    QFont f = Fonts::font(m_fontName, m_fontSize, m_fontBold);
    // The Japanese faces here have no bold of their own: drawn emboldened
    // with hard edges, a small kanji such as 義 fills up into a blot.
    // Smoothed edges keep its strokes apart, and snapping only the
    // horizontal strokes to the pixel grid keeps them crisp without
    // changing the width the text takes.
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

void Canvas::print(const QString& text) {
    QImage& img = image();
    const QFont f = font();
    const QFontMetrics metrics(f);
    {
        QPainter p(&img);
        p.setPen(m_foreColor);
        const int x = Screen::toPixelsX(m_currentX);
        int y = Screen::toPixelsY(m_currentY);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            drawLine(p, line, f, QPoint(x, y + metrics.ascent()));
            if (i + 1 < lines.size())
                y += metrics.height();
        }
    }
    m_currentX = scaleLeft();
    m_currentY += Screen::toTwipsY(metrics.height()) * (text.count(QLatin1Char('\n')) + 1);
    changed();
}

void Canvas::drawLine(QPainter& p, const QString& line, const QFont& font, QPoint baseline) {
    QTextLayout layout(line, font);
    layout.setFormats(VoicedMarks::closingFormats(line, font));
    layout.beginLayout();
    QTextLine only = layout.createLine();
    layout.endLayout();
    if (!only.isValid())
        return;
    // The baseline stays where the font's own ascent puts it, whatever a
    // fallback face would add above it.
    layout.draw(&p, QPointF(baseline.x(), baseline.y() - only.ascent()));
}

void Canvas::cls() {
    image().fill(m_backColor);
    m_currentX = scaleLeft();
    m_currentY = scaleTop();
    changed();
}

void Canvas::line(double x1, double y1, double x2, double y2, const QColor& color) {
    QImage& img = image();
    const QPoint from(Screen::toPixelsX(x1), Screen::toPixelsY(y1));
    const QPoint to(Screen::toPixelsX(x2), Screen::toPixelsY(y2));
    {
        QPainter p(&img);
        p.setPen(QPen(color, 1));
        if (from == to) {
            // A line without length draws nothing.
        } else if (from.y() == to.y() || from.x() == to.x()) {
            // Whole pixels of the client area, at any device pixel ratio; the
            // end point is left out.
            const bool across = from.y() == to.y();
            const int a = across ? from.x() : from.y();
            const int b = across ? to.x() : to.y();
            const int first = a < b ? a : b + 1;
            const int length = std::abs(b - a);
            const QRect span = across ? QRect(first, from.y(), length, 1) : QRect(from.x(), first, 1, length);
            p.fillRect(span, color);
        } else {
            // The end point is left out; step back one pixel along the major axis.
            const QPoint d = to - from;
            const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
            const QPointF last(to.x() - d.x() / double(steps), to.y() - d.y() / double(steps));
            p.drawLine(QLineF(from, last).toLine());
        }
    }
    m_currentX = x2;
    m_currentY = y2;
    changed();
}

void Canvas::paintPicture(const QImage& picture, double x, double y, std::optional<double> width,
                          std::optional<double> height) {
    QImage& img = image();
    const QRect target(Screen::toPixelsX(x), Screen::toPixelsY(y),
                       width ? Screen::toPixelsX(*width) : picture.width(),
                       height ? Screen::toPixelsY(*height) : picture.height());
    {
        QPainter p(&img);
        // Stretched icons keep their pixels square and sharp.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(target, picture);
    }
    changed();
}

void Canvas::drawEdge(const PixelRect& r, Edge edge) {
    {
        QPainter p(&image());
        paintEdge(p, r, edge);
    }
    changed();
}

void Canvas::paintEdge(QPainter& p, const PixelRect& r, Edge edge) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The classic 3-D colours: button shadow, highlight, dark shadow, light.
    const QColor shadow(128, 128, 128), highlight(255, 255, 255), dark(0, 0, 0), light(192, 192, 192);
    QColor outerTopLeft = shadow, outerBottomRight = highlight, innerTopLeft, innerBottomRight;
    switch (edge) {
    case EdgeRaised:
        outerTopLeft = light;
        outerBottomRight = dark;
        innerTopLeft = highlight;
        innerBottomRight = shadow;
        break;
    case EdgeSunken:
        innerTopLeft = dark;
        innerBottomRight = light;
        break;
    case EdgeEtched:
        innerTopLeft = highlight;
        innerBottomRight = shadow;
        break;
    }
    // Filled pixel rows rather than pen strokes: at a device pixel ratio of
    // 2 a one-pixel pen straddles two device rows and lands half a pixel off.
    auto hline = [&](int x1, int x2, int y, const QColor& c) {
        if (x2 >= x1)
            p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
    };
    auto vline = [&](int x, int y1, int y2, const QColor& c) {
        if (y2 >= y1)
            p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
    };
    // Top and left first; bottom and right over their corners.
    hline(r.left, r.right - 1, r.top, outerTopLeft);
    vline(r.left, r.top, r.bottom - 1, outerTopLeft);
    hline(r.left, r.right - 1, r.bottom - 1, outerBottomRight);
    vline(r.right - 1, r.top, r.bottom - 1, outerBottomRight);
    hline(r.left + 1, r.right - 2, r.top + 1, innerTopLeft);
    vline(r.left + 1, r.top + 1, r.bottom - 2, innerTopLeft);
    hline(r.left + 1, r.right - 2, r.bottom - 2, innerBottomRight);
    vline(r.right - 2, r.top + 1, r.bottom - 2, innerBottomRight);
}

void Canvas::changed() {
    if (m_widget)
        m_widget->update();
}

bool Canvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && event->type() == QEvent::Paint) {
        QPainter p(m_widget);
        p.drawImage(0, 0, image());
    }
    return QObject::eventFilter(watched, event);
}

void Canvas::printShadowed(const QString& text, int shadowColor, double shadowX, double shadowY,
                           int faceColor, double faceX, double faceY) {
    setForeColor(QBColor(shadowColor));
    setCurrentX(shadowX);
    setCurrentY(shadowY);
    print(text);
    setForeColor(QBColor(faceColor));
    setCurrentX(faceX);
    setCurrentY(faceY);
    print(text);
}
