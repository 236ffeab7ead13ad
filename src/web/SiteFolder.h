#pragma once

#include "web/SiteData.h"

#include <QString>

// The folder the web page is written into. It is ours when it is empty or
// holds an earlier site of ours (its mark file); anything else is a user's
// folder and stays untouched.
namespace SiteFolder {

enum class State { Missing, Empty, Ours, Foreign, NotAFolder };

State examine(const QString& folder);

// Writes the page's own files and the data of every category into a new
// folder beside this one and swaps it in whole (SiteBuild), carrying over
// what else the user keeps in the folder. Throws AppError, leaving the folder
// as it was, when another run holds the folder, when a symbolic link stands
// where the page's own file or folder goes, or when a file cannot be written
// (its path in the folder and the cause in words).
void write(const QString& folder, const SiteData::Categories& categories);

// The page to open.
QString indexPath(const QString& folder);

} // namespace SiteFolder
