#include "platform/Random.h"

#include <chrono>
#include <random>
#include <utility>

namespace {

std::mt19937& generator() {
    static std::mt19937 g(std::random_device{}());
    return g;
}

Random::Source& source() {
    static Random::Source s;
    return s;
}

} // namespace

namespace Random {

void randomize() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

float next() {
    if (source())
        return source()();
    // 24 bits: every value is exact in single precision and stays below 1.
    return static_cast<float>(generator()() >> 8) / 16777216.0f;
}

void setSource(Source s) {
    source() = std::move(s);
}

} // namespace Random
