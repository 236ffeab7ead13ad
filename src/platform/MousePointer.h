#pragma once

#include <functional>

// The screen-wide mouse pointer: 0 the default, 11 the hourglass. The core
// only keeps the value; the windows install a hook that shows it.
namespace MousePointer {

constexpr int Default = 0;
constexpr int Hourglass = 11;

int get();
void set(int pointer);

// Called with each new value; the GUI shows or hides its busy cursor here.
void setDisplayHook(std::function<void(int)> hook);

} // namespace MousePointer
