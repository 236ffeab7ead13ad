#pragma once

#include <QString>

// The declaration file that ships with the program, in the program's data
// folder (share/vorquel beside its bin folder): the build tree, an install
// tree and the installed package each hold their own.
namespace ShippedFile {

constexpr const char* FileName = "declarations.txt";

// The data folder when it holds the shipped file; empty otherwise.
QString folderIn(const QString& dataFolder);

// The same for the running program.
QString folder();

// The shipped file's full path for the running program; empty when it is
// not there.
QString path();

} // namespace ShippedFile
