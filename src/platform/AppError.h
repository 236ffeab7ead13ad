#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// The one kind of error the program raises: a number and a description, as the
// user sees them in the system-error report. Failures of SQLite, Qt and the file
// system are wrapped into it where we call them.
struct AppError : std::runtime_error {
    AppError(std::int32_t number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}

    std::int32_t number;
    QString description;
};
