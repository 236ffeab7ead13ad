#pragma once

#include "convert/ConversionRun.h"

#include <QString>

#include <cstdint>

// The user's choice of reading for the window's conversions, kept in the
// per-user settings, and the texts that point the user at it.
namespace AllFormsSetting {

// False when nothing is stored, or a text that is no Boolean: the default
// reading is what every store so far was built with.
bool enabled();

// Throws AppError when the settings cannot be written.
void setEnabled(bool on);

ConversionRun::Reading reading();

// The menu item that turns the reading on, as the user sees it named.
QString menuItemName();

// After a default conversion that left out lines the all-forms reading
// would have stored: how many, and how to get them.
QString leftOutMessage(std::int64_t lines);

// After a default conversion of a file with conditional groups or continued
// lines, which that reading takes apart: how to read them whole.
QString groupsMessage(std::int64_t lines);

// The message a default conversion ends with, if any: leftOutMessage or
// groupsMessage; empty when the all-forms reading would change nothing.
QString hintAfter(const ConversionRun& run);

// Asked when the user turns the reading on: the store changes only when the
// file is converted again.
QString convertAgainQuestion();

} // namespace AllFormsSetting
