#!/usr/bin/env bash
# Installs what is missing and builds the Debian package in build-package/:
#   bash scripts/package.sh      ->  build-package/vorquel_VERSION_ARCH.deb
# The programs are built for /usr, where the package puts them: an installed
# program knows its bin folder by that path and keeps its store per user.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
dir="$ROOT/build-package"
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DVORQUEL_TESTS=OFF \
    -DVORQUEL_BENCH=OFF
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/vorquel_*.deb
