#!/usr/bin/env bash
# Turns CHANGELOG.md into the Debian changelog of a native package: every
# "## VERSION (YYYY-MM-DD)" heading an entry, its "- " lines the items. The
# date is the release's, at midnight UTC, so the bytes depend on the text
# alone.
#   make-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT
set -euo pipefail
source="$1"
package="$2"
maintainer="$3"
out="$4"

entry_end() {
    [ -n "$date" ] || return 0
    printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$date")"
}

date=""
{
    first=1
    while IFS= read -r line; do
        if [[ $line =~ ^##\ ([0-9][^ ]*)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
            entry_end
            [ "$first" -eq 1 ] || printf '\n'
            first=0
            date="${BASH_REMATCH[2]}"
            printf '%s (%s) unstable; urgency=medium\n\n' "$package" "${BASH_REMATCH[1]}"
        elif [ -n "$date" ] && [[ $line == "- "* ]]; then
            printf '  * %s\n' "${line#- }"
        elif [ -n "$date" ] && [[ $line == "  "* ]]; then
            printf '    %s\n' "${line#  }"
        fi
    done <"$source"
    entry_end
} >"$out"
[ -n "$date" ] || { echo "make-changelog.sh: no version heading in $source" >&2; exit 1; }
