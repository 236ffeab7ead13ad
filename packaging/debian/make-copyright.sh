#!/usr/bin/env bash
# Writes the package's machine-readable copyright file: the program's own
# paragraph, and, when the build ships the generated declaration file, the
# terms of the mingw-w64 headers and import libraries it is made from, as
# the installed mingw-w64 package states them.
#   make-copyright.sh OWN_PARAGRAPHS OUTPUT [MINGW_COPYRIGHT]
set -euo pipefail
own="$1"
out="$2"
mingw="${3:-}"

{
    cat "$own"
    if [ -n "$mingw" ]; then
        version="$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev 2>/dev/null || echo unknown)"
        version86="$(dpkg-query -W -f='${Version}' mingw-w64-i686-dev 2>/dev/null || echo unknown)"
        # Their header paragraph goes, and every path of a Files field gets
        # the mingw-w64/ prefix, so that their "Files: *" cannot claim the
        # program's own files; that paragraph, the terms of the headers as a
        # whole, covers the generated file too.
        awk -v version="$version" -v version86="$version86" '
            BEGIN { RS = ""; FS = "\n" }
            NR == 1 && $1 ~ /^Format:/ { next }
            {
                printf "\n"
                inFiles = 0
                for (i = 1; i <= NF; i++) {
                    line = $i
                    if (line ~ /^Files:/) {
                        inFiles = 1
                        n = split(substr(line, 7), paths, /[ \t]+/)
                        line = "Files:"
                        for (j = 1; j <= n; j++) if (paths[j] != "") line = line " mingw-w64/" paths[j]
                    } else if (inFiles && line ~ /^[ \t]/) {
                        n = split(line, paths, /[ \t]+/)
                        line = ""
                        for (j = 1; j <= n; j++) if (paths[j] != "") line = line " mingw-w64/" paths[j]
                        if (line == "") line = " ."
                    } else {
                        inFiles = 0
                    }
                    if (NR == 2 && i == 1) line = "Files: usr/share/vorquel/declarations.txt" substr(line, 7)
                    print line
                }
                if (NR == 2) {
                    print "Comment: usr/share/vorquel/declarations.txt is generated at build time by"
                    print " tools/declgen from the Windows headers and import libraries of mingw-w64"
                    print " (Debian packages mingw-w64-x86-64-dev " version " and mingw-w64-i686-dev"
                    print " " version86 ", one project under the same terms). This paragraph and those"
                    print " that follow are the x86-64 package\047s copyright file, its paths under mingw-w64/;"
                    print " a declaration taken from a header carries the terms of that header."
                }
            }' "$mingw"
    fi
} >"$out"
