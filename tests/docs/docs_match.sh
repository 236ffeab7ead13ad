#!/usr/bin/env bash
# Holds the manual pages and the bash completion to what the programs say
# they accept. Every command and option comes from 'vorquel-cli --help' and
# 'vorquel-cli COMMAND --help' (and 'vorquel --help'), so a command or an
# option added to a program without its documentation fails here, and so
# does documentation of one the program refuses.
#   docs_match.sh BIN_DIR PACKAGING_DIR
set -uo pipefail
bin="$(cd "$1" && pwd)"
packaging="$(cd "$2" && pwd)"
cli="$bin/vorquel-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Sorted, one a line, from words on any number of lines.
set_of() { tr -s ' \n' '\n\n' | sed '/^$/d' | sort -u; }
# Words in $1 that are not in $2 (both sets as set_of writes them).
missing_from() { comm -23 <(printf '%s\n' "$1") <(printf '%s\n' "$2") | tr '\n' ' ' | sed 's/ $//'; }

# No help line wider than a terminal.
too_wide() {
    local what="$1" text="$2" line
    while IFS= read -r line; do
        ((${#line} > 80)) && fail "$what: a line of ${#line} columns: $line"
    done <<<"$text"
}

# --- What the programs accept -------------------------------------------------
overview="$("$cli" --help)" || fail "vorquel-cli --help failed"
too_wide "vorquel-cli --help" "$overview"
# The overview lists each command at two blanks' indent, and the options of
# the program itself there too.
commands="$(sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' <<<"$overview" | set_of)"
top_options="$( (sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p' <<<"$overview"; echo --help) | set_of)"
[ -n "$commands" ] || fail "no command found in vorquel-cli --help"

declare -A options values
for command in $commands; do
    help="$("$cli" "$command" --help)" || fail "vorquel-cli $command --help failed"
    too_wide "vorquel-cli $command --help" "$help"
    # The usage: its first line and the lines that carry on its brackets.
    usage="$(awk 'NR == 1 && /^usage:/ { print; on = 1; next } on && /^ +\[/ { print; next } { on = 0 }' <<<"$help")"
    [ -n "$usage" ] || fail "vorquel-cli $command --help does not begin with its usage"
    options[$command]="$( (grep -o -- '--[a-z][a-z-]*' <<<"$usage"; echo --help) | set_of)"
    # Options that take a value: "[--store FILE]".
    values[$command]="$(grep -o -- '\[--[a-z][a-z-]* [A-Z]' <<<"$usage" | sed 's/^\[//; s/ [A-Z]$//' | set_of)"
done
all_options="$( (printf '%s\n' "${options[@]}"; printf '%s\n' "$top_options") | set_of)"

if [ -x "$bin/vorquel" ]; then
    window_help="$("$bin/vorquel" --help)" || fail "vorquel --help failed"
    too_wide "vorquel --help" "$window_help"
fi

# --- The manual pages ---------------------------------------------------------
render() { MANWIDTH=400 man -l "$1" 2>/dev/null | col -bx; }
# The lines of one section, headings flush left.
section() { awk -v s="$2" '/^[A-Z]/ { on = ($0 == s); next } on' <<<"$1"; }

page="$(render "$packaging/man/vorquel-cli.1")"
synopsis="$(section "$page" SYNOPSIS)"
for command in $commands; do
    line="$(grep -E "^ +vorquel-cli $command( |$)" <<<"$synopsis")"
    if [ -z "$line" ]; then
        fail "vorquel-cli(1) SYNOPSIS lacks the command $command"
        continue
    fi
    shown="$( (grep -o -- '--[a-z][a-z-]*' <<<"$line"; echo --help) | set_of)"
    lacks="$(missing_from "${options[$command]}" "$shown")"
    [ -z "$lacks" ] || fail "vorquel-cli(1) SYNOPSIS of $command lacks $lacks"
    refused="$(missing_from "$shown" "${options[$command]}")"
    [ -z "$refused" ] || fail "vorquel-cli(1) SYNOPSIS of $command offers $refused, which $command refuses"
done
for shown in $(sed -n 's/^ *vorquel-cli \([a-z][a-z-]*\).*/\1/p' <<<"$synopsis"); do
    grep -qx "$shown" <<<"$commands" || fail "vorquel-cli(1) SYNOPSIS offers the command $shown, which is refused"
done
shown="$(grep -E '^ +vorquel-cli( \[|$)' <<<"$synopsis" | grep -o -- '--[a-z][a-z-]*' | set_of)"
[ "$shown" = "$top_options" ] || fail "vorquel-cli(1) SYNOPSIS: the program's own options are '$(echo $shown)'," \
    "--help says '$(echo $top_options)'"

# COMMANDS and OPTIONS: one entry each, at the first indent.
entries() { section "$page" "$1" | sed -n 's/^       \([^ ].*\)/\1/p'; }
described="$(entries COMMANDS | awk '{ print $1 }' | set_of)"
lacks="$(missing_from "$commands" "$described")"
[ -z "$lacks" ] || fail "vorquel-cli(1) COMMANDS lacks $lacks"
refused="$(missing_from "$described" "$commands")"
[ -z "$refused" ] || fail "vorquel-cli(1) COMMANDS describes $refused, which the program refuses"
described="$(entries OPTIONS | grep -o -- '--[a-z][a-z-]*' | set_of)"
lacks="$(missing_from "$all_options" "$described")"
[ -z "$lacks" ] || fail "vorquel-cli(1) OPTIONS lacks $lacks"
refused="$(missing_from "$described" "$all_options")"
[ -z "$refused" ] || fail "vorquel-cli(1) OPTIONS describes $refused, which no command accepts"

if [ -n "${window_help-}" ]; then
    accepted="$(grep -o -- '--[a-z][a-z-]*' <<<"$window_help" | set_of)"
    window_page="$(render "$packaging/man/vorquel.1")"
    described="$(section "$window_page" OPTIONS | sed -n 's/^       \(-.*\)/\1/p' | grep -o -- '--[a-z][a-z-]*' | set_of)"
    [ "$described" = "$accepted" ] ||
        fail "vorquel(1) OPTIONS describes '$(echo $described)', vorquel --help lists '$(echo $accepted)'"
fi

# --- The completion -----------------------------------------------------------
completion="$packaging/completion/vorquel-cli"
if [ ! -r /usr/share/bash-completion/bash_completion ]; then
    fail "bash-completion is not installed (scripts/setup.sh installs it)"
else
    # The words typed so far -> the offers, as bash asks for them. Both
    # files are read once, here; bash-completion expects unset variables to
    # read as empty.
    set +u
    cd "$work" || exit 1
    # shellcheck disable=SC1091
    source /usr/share/bash-completion/bash_completion
    # shellcheck disable=SC1090
    source "$completion"
    offers() {
        (
            read -r -a COMP_WORDS <<<"$1"
            [[ $1 == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE="$1"
            COMP_POINT=${#COMP_LINE}
            COMPREPLY=()
            _vorquel_cli vorquel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf '%s\n' "${COMPREPLY[@]}"
        ) | set_of
    }
    # The status the program gives a command line with a store that does not
    # exist: 2 when it refuses the words, 1 when it gets as far as the store.
    status_of() { "$cli" "$@" --store "$work/none/s.mdb" >/dev/null 2>&1; echo $?; }

    got="$(offers "vorquel-cli ")"
    expected="$( (printf '%s\n' "$commands" "$top_options") | set_of)"
    [ "$got" = "$expected" ] ||
        fail "completion of 'vorquel-cli ': '$(echo $got)', the program accepts '$(echo $expected)'"
    for command in $commands; do
        got="$(offers "vorquel-cli $command --")"
        [ "$got" = "${options[$command]}" ] || fail "completion of 'vorquel-cli $command --':" \
            "'$(echo $got)', $command accepts '$(echo ${options[$command]})'"
        # Each value offered for an option is one the program takes; a word
        # it refuses shows that the probe can tell.
        for option in ${values[$command]}; do
            [ "$option" = --store ] && continue
            got="$(offers "vorquel-cli $command $option ")"
            [ -n "$got" ] || fail "completion of 'vorquel-cli $command $option ': nothing offered"
            args=()
            usage_line="$("$cli" "$command" --help | head -n 1)"
            for word in $(sed 's/^usage: vorquel-cli [a-z-]*//; s/\[.*//' <<<"$usage_line"); do
                args+=(X)
            done
            for value in $got; do
                [ "$(status_of "$command" "${args[@]}" "$option" "$value")" != 2 ] ||
                    fail "completion of 'vorquel-cli $command $option ' offers '$value', which is refused"
            done
            [ "$(status_of "$command" "${args[@]}" "$option" no-such-word)" = 2 ] ||
                fail "vorquel-cli $command $option no-such-word is not refused; the check cannot tell"
        done
    done
    # The words of an option whose values the overview spells out.
    while read -r option list; do
        expected="$(tr '|' '\n' <<<"$list" | set_of)"
        for command in $commands; do
            grep -qx -- "$option" <<<"${values[$command]}" || continue
            got="$(offers "vorquel-cli $command $option ")"
            [ "$got" = "$expected" ] || fail "completion of 'vorquel-cli $command $option ': '$(echo $got)'," \
                "vorquel-cli --help says '$(echo $expected)'"
        done
    done < <(grep -o -- '--[a-z][a-z-]* [a-z]*|[a-z|]*' <<<"$overview" | sort -u)
    # A category offered where a command takes one as its first word.
    if grep -qx list <<<"$commands"; then
        for value in $(offers "vorquel-cli list "); do
            [ "$(status_of list "$value" A)" != 2 ] ||
                fail "completion of 'vorquel-cli list ' offers '$value', which is refused"
        done
    fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "documentation matches the programs: $(echo $commands | wc -w) commands, $(echo $all_options | wc -w) options"
