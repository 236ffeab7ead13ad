#pragma once

#include <cstdint>

// Lets the tests end a conversion or the writing of a web page at a point
// they name, abruptly, as a kill or a power cut would: the environment
// variable VORQUEL_STOP_AT holds "before-first-record", "before-rename" or
// "record:N" (just after the Nth record) for a conversion,
// "site-after-first-data-file" or "site-before-swap" for a web page. Without
// it nothing happens; the code stays the same.
namespace StopPoint {

// Ends the process at once when name is the point asked for.
void reach(const char* name);

// The record after which to stop, or -1 when none is asked for.
std::int64_t recordLimit();

// Ends the process at once, running nothing more of it.
[[noreturn]] void now();

} // namespace StopPoint
