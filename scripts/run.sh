#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorquel.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/build.sh"
exec "$BUILD/bin/vorquel" "$@"
