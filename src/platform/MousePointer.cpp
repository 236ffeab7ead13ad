#include "platform/MousePointer.h"

#include <utility>

namespace {
int gPointer = MousePointer::Default;
std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}
} // namespace

namespace MousePointer {

int get() {
    return gPointer;
}

void set(int pointer) {
    gPointer = pointer;
    if (hook())
        hook()(pointer);
}

void setDisplayHook(std::function<void(int)> h) {
    hook() = std::move(h);
}

} // namespace MousePointer
