#pragma once

#include <QString>

// What the old form run time's application object held for everyone.
namespace Application {

// The title of the application: the main window's caption, every box's title
// and the name under which the per-user setting lives.
QString title();
void setTitle(const QString& title);

// Version numbers, from the build.
int major();
int minor();
int revision();
// "2.00.01": the version as the version screen writes it.
QString versionText();

} // namespace Application
