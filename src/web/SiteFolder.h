#pragma once

#include "web/SiteData.h"

#include <QString>

// The folder the web page is written into. It is ours when it is empty or
// holds an earlier site of ours (its mark file); anything else is a user's
// folder and stays untouched.
namespace SiteFolder {

enum class State { Missing, Empty, Ours, Foreign, NotAFolder };

State examine(const QString& folder);

// Writes the page's own files and the data of every category, creating the
// folder when needed; each file goes in whole or not at all. Throws
// AppError when a file cannot be written.
void write(const QString& folder, const SiteData::Categories& categories);

// The page to open.
QString indexPath(const QString& folder);

} // namespace SiteFolder
