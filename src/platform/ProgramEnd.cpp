#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
ProgramEnd::Ender& ender() {
    static ProgramEnd::Ender e;
    return e;
}
} // namespace

namespace ProgramEnd {

void setEnder(Ender e) {
    ender() = std::move(e);
}

void throwOnEnd() {
    setEnder([](int code) { throw Ended{code}; });
}

void now(int exitCode) {
    if (ender())
        ender()(exitCode);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace ProgramEnd
