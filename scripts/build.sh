#!/usr/bin/env bash
# Installs what is missing and builds the programs into build/bin.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug "${DEBUG_TOOLCHAIN[@]}"
