#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in a
# plain debug build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

bash "$ROOT/scripts/format.sh" --check
bash "$ROOT/scripts/check-layers.sh"

configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug "${DEBUG_TOOLCHAIN[@]}"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS")

# The declaration file comes from the first build: its generator is a host tool
# built without the sanitizers in either build, so its tests ran there already.
configure_and_build "$BUILD-asan" -DCMAKE_BUILD_TYPE=Debug "${DEBUG_TOOLCHAIN[@]}" -DVORQUEL_SANITIZE=ON -DVORQUEL_BENCH=OFF \
    -DVORQUEL_DECLARATIONS_FROM="$BUILD/share/vorquel/declarations.txt"
(cd "$BUILD-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")
