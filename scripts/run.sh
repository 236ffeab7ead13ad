#!/usr/bin/env bash
# Installs what is missing, builds an optimised Vorquel in build-release/ and
# starts it; its store is build-release/bin/Vorquel.mdb. The Debug build in
# build/ is the one the tests use. The same configuration as the benchmarks'
# (README), so that neither rebuilds the other's.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
dir="$ROOT/build-release"
cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORQUEL_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$JOBS" --target vorquel vorquel-cli
exec "$dir/bin/vorquel" "$@"
