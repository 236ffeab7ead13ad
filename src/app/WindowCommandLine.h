#pragma once

#include <optional>

// What the window program does before its application object exists: answer
// --help and --version, and make sure there is a display to open a window on.
// Both must work where Qt's GUI cannot start (a terminal over ssh, a build
// machine), so neither may create a QApplication or touch the single-instance
// lock.
namespace WindowCommandLine {

// Answers --help and --version on stdout, and an unknown option with a usage
// error on stderr, and returns the exit status; nothing for any other command
// line, which the application object then reads for Qt's own options
// (-platform, -style, ...).
std::optional<int> answer(int argc, char** argv);

// False, after one line on stderr, when no display is named at all.
bool displayNamed(int argc, char** argv);

// Held while the application object is created: a display that is named but
// refuses the connection ends the program with one line on stderr and status 1
// instead of Qt's abort. Qt's other messages of that moment are passed on
// once the platform is up.
class DisplayConnectionGuard {
public:
    DisplayConnectionGuard();
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};

} // namespace WindowCommandLine
