#pragma once

#include <functional>

// Ending the program at once: no further events, no close confirmation, no
// clean-up of other windows. The way it ends is replaceable, so tests can see
// that the program would have ended without their own process going away.
namespace ProgramEnd {

// Thrown by the test ender. Deliberately not an AppError, so that no trap of
// the program can catch it on its way out.
struct Ended {
    int exitCode;
};

using Ender = std::function<void(int exitCode)>;

// Installs how the program ends; an empty function restores the default,
// which terminates the process without running destructors.
void setEnder(Ender ender);

// An ender for tests: throws Ended instead of ending the process.
void throwOnEnd();

[[noreturn]] void now(int exitCode = 0);

} // namespace ProgramEnd
