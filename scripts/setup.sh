#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang lld pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
    libsqlite3-dev libicu-dev libgtest-dev
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation2 qt6-translations-l10n
    xvfb xdotool xclip xauth imagemagick x11-utils libxcb1-dev openbox
    librsvg2-bin file dpkg-dev desktop-file-utils appstream man-db bsdextrautils bash-completion lintian binutils
    mingw-w64-x86-64-dev mingw-w64-i686-dev libclang-dev
    chromium nodejs
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Some builds of nodejs bring npm along, Debian's does not.
if ! command -v npm >/dev/null; then
    $sudo apt-get install -y -qq --no-install-recommends npm
fi

# The web page's tests drive Debian's chromium with puppeteer-core, pinned
# in package-lock.json; it must never fetch a browser of its own.
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! cmp -s "$root/package-lock.json" "$root/node_modules/.vorquel-installed-lock"; then
    (cd "$root" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    cp "$root/package-lock.json" "$root/node_modules/.vorquel-installed-lock"
fi
