#pragma once

#include <QObject>

// Enter (or the keypad's Enter) on a push button that has the keyboard focus
// presses it, in every window, as the user's desktop does; Qt leaves that to
// dialogs' default buttons, so a focused button in the main window or the
// tips dialog would answer Space alone.
class EnterPressesButton : public QObject {
    Q_OBJECT
public:
    // Installs one filter for the whole application; calling again does nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
