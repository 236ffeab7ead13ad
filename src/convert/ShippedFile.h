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

// The first line of the shipped file: its header comment's first line.
constexpr const char* HeaderFirstLine = "' Windows API declarations for VBA7 on 32-bit and 64-bit Office: "
                                        "Declare PtrSafe, handles and pointers As LongPtr.";

// True when the file's first line is the shipped file's: the file holds
// #If Win64 groups, which only the all-forms reading keeps together, so it
// is read so whatever the user chose. False when it cannot be read.
bool startsAsShipped(const QString& path);

} // namespace ShippedFile
