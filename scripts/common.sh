# Shared by the build, run and test commands.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORQUEL_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc 2>/dev/null || echo 2)"

# The debug builds (build/ and the sanitizer build) use clang and lld: they
# build this tree in about half the time that g++ and ld take. The release
# build and the package keep the system's default compiler; CXX chooses
# another for the debug builds too.
DEBUG_TOOLCHAIN=(-DCMAKE_CXX_COMPILER="${CXX:-clang++}")
if [ -z "${CXX:-}" ]; then
    DEBUG_TOOLCHAIN+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
fi

configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}
