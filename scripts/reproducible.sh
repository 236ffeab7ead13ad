#!/usr/bin/env bash
# Builds the Debian package of the last commit twice, from two fresh clones in
# different folders and at different times, and compares the two packages
# byte for byte (each build also runs lintian and the hardening check). Slow (two whole release builds without a compiler cache), so
# not part of scripts/test.sh.
#   bash scripts/reproducible.sh [COMMIT]
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
commit="$(git -C "$ROOT" rev-parse "${1:-HEAD}")"
work="$(mktemp -d /tmp/vorquel-reproducible.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Two folders of different names and depths, so that any build path left in
# the package shows as a difference.
folders=("$work/first" "$work/second/checkout-of-$commit")
build() {
    local folder="$1"
    mkdir -p "$(dirname "$folder")"
    git clone --quiet --no-local "$ROOT" "$folder"
    git -C "$folder" checkout --quiet "$commit"
    echo "== building $commit in $folder, from $(date -u +%H:%M:%S)"
    local start
    start=$(date +%s)
    # The clone's file times are those of this moment; a compiler cache would
    # hand one build the other's objects.
    if CCACHE_DISABLE=1 bash "$folder/scripts/package.sh" >"$folder.log" 2>&1; then
        echo "== $folder: built in $(($(date +%s) - start)) s"
    else
        tail -n 30 "$folder.log"
        echo "== $folder: the build failed"
        return 1
    fi
}

# The second build starts later, from a clone made later: its files are
# younger and its clock reads differently all through the build. Both run at
# once to keep the wait to one build's time.
build "${folders[0]}" &
first=$!
sleep 90
build "${folders[1]}" || exit 1
wait "$first" || exit 1
debs=("${folders[0]}"/build-package/vorquel_*.deb "${folders[1]}"/build-package/vorquel_*.deb)

sha256sum "${debs[@]}"
if cmp -s "${debs[0]}" "${debs[1]}"; then
    echo "reproducible: the two packages are byte-identical ($(stat -c %s "${debs[0]}") bytes)"
    exit 0
fi
echo "NOT reproducible: the packages differ"
# Where they differ: the members of the .deb, then the files inside.
for i in 0 1; do
    mkdir -p "$work/x$i" && (cd "$work/x$i" && ar x "${debs[$i]}" && mkdir data control &&
        tar -xf data.tar.* -C data && tar -xf control.tar.* -C control)
done
diff <(cd "$work/x0" && find . -type f -exec sha256sum {} + | sort -k2) \
    <(cd "$work/x1" && find . -type f -exec sha256sum {} + | sort -k2)
diff <(tar -tvf "$work"/x0/data.tar.*) <(tar -tvf "$work"/x1/data.tar.*)
exit 1
