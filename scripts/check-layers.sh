#!/usr/bin/env bash
# Refuses an include that runs back up the rooms' layers (ARCHITECTURE.md):
# every room may include only itself and the rooms listed for it here, and the
# platform room includes no Qt Gui or Qt Widgets header.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

core="platform messages store lookup convert"
desktop="$core look winutil resources"
windows="$desktop find screens converter copymenu"
declare -A allowed=(
    [platform]=""
    [messages]="platform"
    [store]="platform messages"
    [lookup]="platform messages store"
    [convert]="platform messages store"
    [web]="platform messages store lookup"
    [look]="platform"
    [winutil]="platform look"
    [resources]="platform"
    [find]="$desktop"
    [screens]="$desktop"
    [converter]="$desktop"
    [copymenu]="$desktop"
    [browser]="$windows"
    [app]="$windows browser"
    [cli]="$core web"
)

status=0
rooms=()
for dir in src/*/ resources/; do
    room="$(basename "$dir")"
    rooms+=("$room")
    if [ -z "${allowed[$room]+set}" ]; then
        echo "check-layers: room $room has no place in the layers: add it to ARCHITECTURE.md and this script" >&2
        status=1
    fi
done

while IFS=: read -r file line text; do
    room="$(basename "$(dirname "$file")")"
    target="$(sed -E 's/.*#include "([A-Za-z0-9_]+)\/.*/\1/' <<<"$text")"
    [ "$target" = "$room" ] && continue
    printf '%s\n' "${rooms[@]}" | grep -qx "$target" || continue
    if ! grep -qw -- "$target" <<<"${allowed[$room]:-}"; then
        echo "check-layers: $file:$line: $room may not include $target ($text)" >&2
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include "[A-Za-z0-9_]+/' src resources --include='*.h' --include='*.cpp' || true)

# The platform room is the operating system's; the desktop's look lives above it.
qt_include="$(find /usr/include -maxdepth 3 -type d -name QtGui -path '*qt6*' 2>/dev/null | head -n1 || true)"
if [ -n "$qt_include" ]; then
    qt_root="$(dirname "$qt_include")"
    while IFS=: read -r file line text; do
        header="$(sed -E 's/.*#include <([^>]+)>.*/\1/' <<<"$text")"
        header="${header#QtGui/}"
        header="${header#QtWidgets/}"
        if [ -e "$qt_root/QtGui/$header" ] || [ -e "$qt_root/QtWidgets/$header" ]; then
            echo "check-layers: $file:$line: the platform room includes a Qt Gui or Widgets header ($text)" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include <Q' src/platform || true)
fi

# SQL text lives in store and lookup; only store calls SQLite itself.
sql_words='"[^"]*\b(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|PRAGMA|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|VACUUM|ATTACH)\b'
while IFS=: read -r file line text; do
    echo "check-layers: $file:$line: only store and lookup write SQL ($text)" >&2
    status=1
done < <(grep -rnE "$sql_words" src resources --include='*.h' --include='*.cpp' |
    grep -vE '^src/(store|lookup)/' || true)
while IFS=: read -r file line text; do
    echo "check-layers: $file:$line: only store calls SQLite ($text)" >&2
    status=1
done < <(grep -rnE 'sqlite3' src resources --include='*.h' --include='*.cpp' | grep -vE '^src/store/' || true)

if [ "$status" -eq 0 ]; then
    echo "check-layers: every include keeps to the layers, SQL stays in store and lookup"
fi
exit "$status"
