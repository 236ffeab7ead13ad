#pragma once

#include <QApplication>

// The application object of the window program. An error that escapes an
// event handler with no trap of its own ends up here, where the old run time
// would have caught it too: it is shown as a run-time error box and the
// program ends at once.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text of the box for an untrapped error.
    static QString untrappedText(std::int32_t number, const QString& description);
};
