#pragma once

#include <QString>

#include <cstdint>

// Every message box of the program goes through here, so that each one has
// the application title and the default pointer while it is open.
class CMsg {
public:
    // Asks whether to end the program: 1 OK, 2 Cancel.
    std::int32_t ExitApplication();
    void Error(const QString& argMessage);
    // Names the operation that the next system-error report blames.
    void Procedure(const QString& name);
    // Reports the error being handled (ErrorState) under the last Procedure.
    void SystemError();
    // OK/Cancel with OK as default: 1 OK, 2 Cancel.
    std::int32_t Question(const QString& argMsg);
    void Information(const QString& argMessage);

    // The text SystemError shows, built from the error being handled.
    QString systemErrorText() const;

private:
    int showFramed(int style, const QString& text);

    QString m_procedure;
};

// The one message service of the program.
extern CMsg gMsg;
