#pragma once

#include <QString>

// Whether a path names at least one ordinary file. "*" and "?" in the last
// component are wildcards, as on Windows; every other character is literal.
// Directories never count; any failure gives false.
namespace FilePattern {
bool matchesAnyFile(const QString& pathPattern);
bool wildcardMatch(QStringView pattern, QStringView name);
} // namespace FilePattern
