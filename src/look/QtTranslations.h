#pragma once

#include <QString>

class QTranslator;

// Qt's own texts (standard buttons, the file dialog) in Japanese. The
// program's interface is Japanese whatever the system's locale, so Qt's
// texts follow it rather than the locale.
namespace QtTranslations {

// Where Qt keeps its translation files.
QString defaultFolder();

// Loads qtbase_ja from the folder and installs it for the application. The
// translator belongs to the application object; nothing is installed, and
// null comes back, when the file is missing or unreadable: Qt then speaks
// English and the program runs all the same.
QTranslator* install(const QString& folder = defaultFolder());

} // namespace QtTranslations
