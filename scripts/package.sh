#!/usr/bin/env bash
# Installs what is missing and builds the Debian package in build-package/,
# then checks it as Debian would: lintian, and the hardening of the programs.
#   bash scripts/package.sh      ->  build-package/vorquel_VERSION_ARCH.deb
# VORQUEL_PACKAGE_DIR names another build folder (scripts/reproducible.sh).
#
# The programs are built for /usr, where the package puts them: an installed
# program knows its bin folder by that path and keeps its store per user.
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
dir="${VORQUEL_PACKAGE_DIR:-$ROOT/build-package}"
cd "$ROOT"

# Reproducible: every time that reaches the package (the members of the
# archives, Qt's resources) is the last commit's, and no build path reaches
# the binaries.
SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct)"
export SOURCE_DATE_EPOCH
export QT_RCC_SOURCE_DATE_OVERRIDE="$SOURCE_DATE_EPOCH"
export LC_ALL=C.UTF-8 TZ=UTC
umask 022

# Debian's own flags: stack protector, _FORTIFY_SOURCE, format checks, PIE,
# -z relro -z now; dpkg-buildflags also maps the working folder (the
# checkout) to "." in debug information and __FILE__.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$dir=build"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

rm -rf "$dir/_CPack_Packages" "$dir"/vorquel_*.deb
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DVORQUEL_TESTS=OFF \
    -DVORQUEL_BENCH=OFF -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$(ls "$dir"/vorquel_*.deb)"
echo "$deb"

# The hardening, seen in the programs as packaged.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
hardening_failures=0
for program in "$unpacked"/usr/bin/*; do
    name="$(basename "$program")"
    dynamic="$(readelf -d "$program")"
    symbols="$(readelf --dyn-syms -W "$program")"
    problems=()
    grep -q 'BIND_NOW\|Flags:.*NOW' <<<"$dynamic" || problems+=("no BIND_NOW")
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || problems+=("not PIE")
    readelf -lW "$program" | grep -q GNU_RELRO || problems+=("no RELRO")
    grep -q '__stack_chk_fail' <<<"$symbols" || problems+=("no stack protector")
    grep -q '__[a-z_]*_chk@' <<<"$(grep -v __stack_chk <<<"$symbols")" || problems+=("no fortified calls")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "hardening: $name: BIND_NOW, PIE, RELRO, __stack_chk_fail, $(grep -o '__[a-z_]*_chk@' <<<"$symbols" |
            grep -vc __stack_chk) fortified functions"
    else
        echo "hardening: $name: ${problems[*]}" >&2
        hardening_failures=$((hardening_failures + 1))
    fi
done

echo "lintian -EvIL +pedantic $(basename "$deb"):"
lintian -EvIL +pedantic --fail-on error,warning "$deb"
[ "$hardening_failures" -eq 0 ]
