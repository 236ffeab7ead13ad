#pragma once

#include <QString>

// Whether a path names at least one ordinary file. "*" and "?" in the last
// component are wildcards, as on Windows; every other character is literal.
// Directories never count; any failure gives false.
namespace FilePattern {
bool matchesAnyFile(const QString& pathPattern);
bool wildcardMatch(QStringView pattern, QStringView name);
// The one rule for a file we read declarations from: a regular file (or a
// link to one). Folders, devices, pipes and sockets are not: reading them
// blocks, never ends, or means nothing.
bool isPlainFile(const QString& path);
} // namespace FilePattern
