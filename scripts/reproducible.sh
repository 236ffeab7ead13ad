#!/usr/bin/env bash
# Builds the Debian package of the last commit twice, from two fresh clones in
# different folders and at different times, and compares the two packages
# byte for byte. Slow (two whole release builds without a compiler cache), so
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
debs=()
for folder in "${folders[@]}"; do
    mkdir -p "$(dirname "$folder")"
    git clone --quiet --no-local "$ROOT" "$folder"
    git -C "$folder" checkout --quiet "$commit"
    echo "== building $commit in $folder ($(date -u +%H:%M:%S))"
    start=$(date +%s)
    # The clone's file times are those of this moment; a compiler cache would
    # hand the second build the first one's objects.
    CCACHE_DISABLE=1 bash "$folder/scripts/package.sh" >"$folder.log" 2>&1 || {
        tail -n 30 "$folder.log"
        echo "the build in $folder failed"
        exit 1
    }
    echo "   $(($(date +%s) - start)) s"
    debs+=("$(ls "$folder"/build-package/vorquel_*.deb)")
done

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
