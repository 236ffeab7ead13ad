#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Helpers for driving modal dialogs from inside their own event loops.
namespace ModalDriver {

// The application object the widget tests need; made once per process.
inline void ensureApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "vorquel_converter_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// Runs the action on the next visible modal widget of type T, as soon as it
// is the topmost one. The dialog is answered from inside its exec(). Tests
// about the focus ask for the dialog to be made the active window first, as
// a window manager would; offscreen nothing else does it.
template <typename T> void whenModal(std::function<void(T*)> action, bool activate = false) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, activate] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (activate && !widget->isActiveWindow()) {
            widget->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
        }
        action(widget);
    });
    timer->start();
}

// Chooses the path in an open file dialog as the user would, by its name and
// the dialog's own OK, which still checks the choice.
inline void choose(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
}

// Closes every modal widget left open when a test went wrong, so that a
// failing test ends instead of waiting for input that never comes.
class Watchdog {
public:
    explicit Watchdog(int milliseconds = 20000) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            ADD_FAILURE() << "a modal dialog was left open";
            for (int i = 0; i < 10 && QApplication::activeModalWidget() != nullptr; ++i)
                QApplication::activeModalWidget()->close();
        });
        m_timer.start(milliseconds);
    }

private:
    QTimer m_timer;
};

} // namespace ModalDriver
