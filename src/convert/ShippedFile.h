#pragma once

#include <QString>

// The declaration file that ships with the program, in share/vorquel beside
// the program's bin folder: the build tree, an install tree and the
// installed package each hold their own.
namespace ShippedFile {

constexpr const char* FileName = "declarations.txt";

// The folder holding the shipped file for a program in binFolder; empty
// when there is no such file.
QString folderFor(const QString& binFolder);

// The same for the running program.
QString folder();

} // namespace ShippedFile
