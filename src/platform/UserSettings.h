#pragma once

#include <QString>

// The per-user settings store: a value under an application name, a section
// and a key. Organisation and application are both the application name, so
// each program keeps one file of its own in the user's configuration folder.
namespace UserSettings {

// The stored text, or defaultValue when nothing is stored. Read from the
// user's file, else from the system-wide ones (each folder of
// XDG_CONFIG_DIRS); a file that cannot be read as one is passed over: one
// that is not readable, or something other than a regular file in its place
// (a pipe is never opened, so reading never waits).
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Writes the user's file alone; the system-wide files are never opened. A
// store that cannot be read as one is written afresh. Throws AppError
// (with the file's path) when the store cannot be written, or when its place
// holds something other than a regular file.
void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Qt's own file dialog reads its state (QtProject.conf, the user's and every
// system-wide one) and the list of the user's folders (user-dirs.dirs) as it
// is made, and would wait on a pipe there for good. The first of those files
// that is no readable file, or an empty string when all are fit or missing.
QString unfitQtFile();

} // namespace UserSettings
