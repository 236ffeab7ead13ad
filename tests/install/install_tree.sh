#!/usr/bin/env bash
# Installs an existing build into a temporary DESTDIR (nothing is rebuilt) and
# checks the tree a package would carry: every file in its place, the icons at
# their sizes, the desktop entry and the metainfo accepted by their validators,
# both manual pages rendered without a warning, the completion answering.
#   install_tree.sh BUILD_DIR
set -uo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! DESTDIR="$stage" cmake --install "$build" >"$stage.log" 2>&1; then
    cat "$stage.log"
    rm -f "$stage.log"
    echo "FAIL: cmake --install"
    exit 1
fi
rm -f "$stage.log"
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
root="$stage$prefix"
share="$root/share"

for f in bin/vorquel bin/vorquel-cli share/applications/vorquel.desktop \
    share/metainfo/org.vorquel.Vorquel.metainfo.xml share/man/man1/vorquel.1.gz share/man/man1/vorquel-cli.1.gz \
    share/bash-completion/completions/vorquel-cli share/icons/hicolor/scalable/apps/vorquel.svg \
    share/doc/vorquel/copyright share/doc/vorquel/changelog.gz; do
    [ -s "$root/$f" ] || fail "$f is not installed"
done
# The generated declaration file, when the build makes one, beside the
# programs' bin folder where the converter's Open dialog looks for it.
if grep -q '^VORQUEL_DECLARATION_FILE:BOOL=ON' "$build/CMakeCache.txt"; then
    cmp -s "$build/share/vorquel/declarations.txt" "$share/vorquel/declarations.txt" ||
        fail "share/vorquel/declarations.txt is not installed as built"
fi
for f in bin/vorquel bin/vorquel-cli; do
    [ -x "$root/$f" ] || fail "$f is not executable"
done
for size in 16 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/vorquel.png"
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

# The desktop entry names the icon and the program that were installed, and
# the window's class.
entry="$share/applications/vorquel.desktop"
out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=vorquel' "$entry" || fail "the entry does not start vorquel"
grep -qx 'Icon=vorquel' "$entry" || fail "the entry does not name the icon"
grep -qx 'StartupWMClass=vorquel' "$entry" || fail "the entry does not name the window's class"
grep -q '^Name\[ja\]=' "$entry" && grep -q '^Comment\[ja\]=' "$entry" || fail "no Japanese name or comment"

meta="$share/metainfo/org.vorquel.Vorquel.metainfo.xml"
out="$(appstreamcli validate --no-net "$meta" 2>&1)" || fail "appstreamcli validate: $out"
grep -q '<launchable type="desktop-id">vorquel.desktop</launchable>' "$meta" || fail "metainfo: no launchable"
version="$("$root/bin/vorquel-cli" --version | sed 's/^vorquel-cli //')"
grep -q "<release version=\"$version\"" "$meta" || fail "metainfo: no release $version"

for page in vorquel vorquel-cli; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" 2>/dev/null | grep -q "Vorquel $version" ||
        fail "man $page does not carry the version $version"
done

# The completion, as bash asks it: the words typed so far -> the offers.
completion="$share/bash-completion/completions/vorquel-cli"
if [ -r /usr/share/bash-completion/bash_completion ]; then
    complete_words() {
        (
            cd "$stage" || exit 1
            mkdir -p files && touch files/decl.txt files/s.mdb
            # shellcheck disable=SC1091
            source /usr/share/bash-completion/bash_completion
            # shellcheck disable=SC1090
            source "$completion"
            read -r -a COMP_WORDS <<<"$1"
            [[ $1 == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE="$1"
            COMP_POINT=${#COMP_LINE}
            _vorquel_cli vorquel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
        )
    }
    while IFS='|' read -r typed expected; do
        got="$(complete_words "$typed")"
        [ "$got" = "$expected" ] || fail "completion of '$typed': got '$got', expected '$expected'"
    done <<'CASES'
vorquel-cli |--help --version convert list search show web where
vorquel-cli s|search show
vorquel-cli w|web where
vorquel-cli web --|--help --store
vorquel-cli --v|--version
vorquel-cli list |constants functions types
vorquel-cli list t|types
vorquel-cli list types |A B C D E F G H I J K L M N O P Q R S T U V W X Y Z
vorquel-cli list types p|P
vorquel-cli list types P |
vorquel-cli list --store files/s.mdb c|constants
vorquel-cli show --category |constants functions types
vorquel-cli show --c|--category --crlf
vorquel-cli convert --|--all-forms --help --store
vorquel-cli show --scope p|private public
vorquel-cli show --scope=p|private public
vorquel-cli search --|--category --help --store --text --value
vorquel-cli --help |
vorquel-cli convert files/d|files/decl.txt
vorquel-cli where --store files/|files/s.mdb
CASES
else
    fail "bash-completion is not installed (scripts/setup.sh installs it)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install tree: all checks passed"
