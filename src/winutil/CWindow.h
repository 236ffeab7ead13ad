#pragma once

#include "look/Screen.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPrinter;

// Window effects a form applies to itself: centring on the work area, sunken
// and etched edges, always-on-top, the border under the menu bar, the zoom
// effect and a printed hard copy. Set Client to the form first.
//
// AutoCenter, ClientEtched, SetActivePrevInstance and TopMost pass any error on as number
// -2147221504 with the original description; the others let errors through
// unchanged.
class CWindow {
public:
    // The number under which the trapping operations pass errors on.
    static constexpr std::int32_t PassedOnError = -2147221504;

    // A sunken edge 10 twips inside the client area, into the form's
    // persistent image.
    void ClientSunken();
    // Centres the form's outer frame on the work area. Leaves it where it is
    // when the work area cannot be read.
    void AutoCenter();
    // Copies the form's frame rectangle as the screen shows it to the
    // clipboard as an image and prints it, landscape, at its own size. The
    // first form prints on the default printer.
    void HardCopy();
    void HardCopy(QPrinter& printer);
    // Grows a filled rectangle from the form's centre to its frame, one pixel
    // per side and step, letting the program's events run between steps.
    void ZoomUp();
    // An etched edge argBorder twips inside the client area.
    void ClientEtched(std::int32_t argBorder);
    // Brings the program's instance that already runs for this user to the
    // front: its last active window, restored if minimised. Needs no Client.
    // Leaves the application title at "Second Instance"; the caller ends next.
    void SetActivePrevInstance();
    // The form the other operations work on; replaces the one held before.
    void Client(QWidget* form) { m_client = form; }
    // Whether the form stays above all other windows. Writing it neither
    // moves nor activates the form.
    bool TopMost() const;
    void TopMost(bool value);
    // A black line along the top of the client area and a white one 10 twips
    // below it, from 10 twips in on the left to 10 twips short of the right.
    void DrawMenuBorder();

    // ZoomUp's rectangles for a window rectangle, in the order drawn. The
    // first has no size; each later one is a pixel larger on every side whose
    // axis has not yet reached the window's left or top edge.
    static std::vector<PixelRect> ZoomRectangles(const PixelRect& window);
    // ZoomUp lets the program's events run this many times between steps;
    // that alone sets its pace.
    static constexpr int YieldsPerStep = 76;

private:
    QPointer<QWidget> m_client;
};
