#pragma once

#include <QString>

// The per-user settings store: a value under an application name, a section
// and a key. Organisation and application are both the application name, so
// each program keeps one file of its own in the user's configuration folder.
namespace UserSettings {

// The stored text, or defaultValue when nothing is stored or the store
// cannot be read as one.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// A store that cannot be read as one is written afresh. Throws AppError
// when the store cannot be written.
void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

} // namespace UserSettings
