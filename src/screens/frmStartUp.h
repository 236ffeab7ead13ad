#pragma once

#include "look/Canvas.h"
#include "winutil/CWindow.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QWindow;

// The start-up and version screen: a small always-on-top window without a
// title bar that paints the program's name, platform, version, a notice, the
// contact and the icon. In start-up mode it closes when asked to; in version
// mode also as soon as another window of the program becomes active, and
// at Escape or Enter.
//
// One program-wide instance, made on first use and released when the screen
// closes, so every opening paints a fresh screen:
//     frmStartUp::instance().OpenScreen(true);
//     frmStartUp::instance().CloseScreen(700);
//     if (frmStartUp::isLoaded()) frmStartUp::release();
class frmStartUp : public QWidget, public ClientAreaOwner {
    Q_OBJECT
public:
    static frmStartUp& instance();
    static bool isLoaded();
    // Unloads the screen at once (closed, its instance let go); nothing when
    // there is none.
    static void release();

    // Paints and shows the screen, modeless. Reports any failure and ends the
    // program.
    void OpenScreen(bool argStartUp);
    // Closes the screen argInterval ms from now (0 never, like a timer
    // without interval; 1 to 65535 allowed).
    void CloseScreen(std::int32_t argInterval);

    bool StartUpMode() const { return m_startUpMode; }
    QWidget* clientArea() const override { return m_client; }

    // "Ver. 2.00.01" for 2, 0, 1: minor and revision with at least two digits.
    static QString VersionText(int major, int minor, int revision);

    // The closing timer, seen by tests.
    const QTimer& tmrExit() const { return m_tmrExit; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmStartUp();
    void DrawScreen();
    void layoutClient();
    void tmrExit_Timer();
    void activeWindowChanged(QWindow* now);

    bool m_startUpMode = false;
    bool m_wasActive = false;
    QWidget* m_client = nullptr;
    CWindow m_window;
    QTimer m_tmrExit;
};
