#pragma once

#include <QPointer>

class QWidget;

// Gives the activation back to the window a box or dialog came over, with
// the focus where it was, once the box has closed. A window manager that
// sees a transient window go does not always activate its owner again; the
// keyboard would then reach no window of ours until a click.
//
//     {
//         FocusReturn back;
//         box.exec();
//     } // the owner is active again
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
