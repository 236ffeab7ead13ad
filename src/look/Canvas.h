#pragma once

#include "look/Screen.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// A window that paints its own frame keeps its client area in a child widget
// and names it here, so that drawing lands inside the frame.
class ClientAreaOwner {
public:
    virtual ~ClientAreaOwner() = default;
    virtual QWidget* clientArea() const = 0;
};

// Persistent drawing for a widget: what the program draws goes into an image
// the widget keeps, and every repaint shows that image under the widget's
// child controls. Positions and sizes are twips from the top-left of the
// client area. Text is printed at the current position in the current font
// and colour, after which the position moves to the start of the next line.
class Canvas : public QObject {
    Q_OBJECT
public:
    // The canvas of a widget, attached when first asked for; it lives as long
    // as the widget.
    static Canvas* of(QWidget* widget);

    // The canvas that holds a window's client area: for a main window the
    // area under its menu bar (its central widget), for a ClientAreaOwner the
    // area it names, for others the window.
    static Canvas* ofForm(QWidget* form);

    QWidget* widget() const { return m_widget; }

    // The client area in twips. It starts at 0, 0.
    double scaleLeft() const { return 0; }
    double scaleTop() const { return 0; }
    double scaleWidth() const;
    double scaleHeight() const;

    // The persistent image, grown to the client area's size in pixels.
    QImage& image();

    QColor backColor() const { return m_backColor; }
    // Changing the background clears the image, as on the old forms.
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }

    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points; }
    bool fontBold() const { return m_fontBold; }
    void setFontBold(bool bold) { m_fontBold = bold; }
    QFont font() const;

    double currentX() const { return m_currentX; }
    void setCurrentX(double twips) { m_currentX = twips; }
    double currentY() const { return m_currentY; }
    void setCurrentY(double twips) { m_currentY = twips; }

    // Prints the text with its top-left corner at the current position and
    // ends the line: the position goes to the left edge, one line lower.
    void print(const QString& text);
    // Prints a text twice, shadow first and face over it, each time setting the
    // colour (palette number), then the position in twips, then printing.
    void printShadowed(const QString& text, int shadowColor, double shadowX, double shadowY, int faceColor,
                       double faceX, double faceY);
    // Fills the image with the background colour; the position goes home.
    void cls();
    // A one-pixel solid line from the first point to just before the second.
    void line(double x1, double y1, double x2, double y2, const QColor& color);
    // The picture with its top-left corner at (x, y), stretched to width x
    // height twips; without a size, at its own size in pixels.
    void paintPicture(const QImage& picture, double x, double y, std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt);

    // Three-dimensional edges as the classic Windows desktop draws them, two
    // pixel lines per side inside a pixel rectangle of the client area.
    enum Edge { EdgeRaised = 5, EdgeSunken = 10, EdgeEtched = 6 };
    void drawEdge(const PixelRect& rect, Edge edge);
    // The same on any painter, for windows that paint their own frame.
    static void paintEdge(QPainter& painter, const PixelRect& rect, Edge edge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Canvas(QWidget* widget);
    QSize clientSize() const;
    void changed();
    static void drawLine(QPainter& p, const QString& line, const QFont& font, QPoint baseline);

    QPointer<QWidget> m_widget;
    QImage m_image;
    QColor m_backColor;
    QColor m_foreColor = Qt::black;
    QString m_fontName;
    double m_fontSize = 9;
    bool m_fontBold = false;
    double m_currentX = 0;
    double m_currentY = 0;
};
