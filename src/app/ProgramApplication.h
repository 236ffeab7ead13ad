#pragma once

#include <QApplication>
#include <QString>

#include <cstdint>

// The application object of the window program. An error that escapes an
// event handler with no trap of its own ends up here rather than tearing
// through the event loop: it is shown as a run-time error box and the
// program ends at once.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the run-time error box for an error nobody trapped and ends the
    // program; also for the program's start, which runs before the event loop.
    [[noreturn]] static void untrapped(std::int32_t number, const QString& description);

    // The text of that box.
    static QString untrappedText(std::int32_t number, const QString& description);
};
