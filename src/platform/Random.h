#pragma once

#include <functional>

// The program's random numbers: reinitialised from the system timer, each
// number in [0, 1) in single precision.
namespace Random {

// Seeds the generator from the clock, so each call starts a new sequence.
void randomize();

// The next number, 0 <= r < 1.
float next();

using Source = std::function<float()>;
// Tests decide the numbers; an empty function returns to the generator.
void setSource(Source source);

} // namespace Random
