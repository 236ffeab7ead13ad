#pragma once

#include <QString>

// Where the program's own files are, as the build and the install rules laid
// them out. Every answer is relative to the running program, so the build
// tree, a DESTDIR tree and the installed package each find their own.
namespace ProgramFolders {

// The folder the install rules put both programs in, as configured at build
// time (an absolute path).
QString installedBinFolder();

// The folder that holds the data shipped with the program: the install's
// share/vorquel beside its bin folder (in the build tree, build/share/vorquel).
QString dataFolder();

} // namespace ProgramFolders
