#!/usr/bin/env bash
# Runs the real program on an X server of its own:
# - a second start hands over to the first and ends without ever showing a
#   window, and the first comes to the front and keeps running;
# - two starts at the same moment leave exactly one program running;
# - a lock that cannot be used still lets the program start;
# - the text of Copy outlives the program: when it ends, the clipboard goes
#   to the desktop's clipboard manager (here a stand-in that records it).
#
# usage: real_program.sh VORQUEL VORQUEL_CLI [CLIPBOARD_KEEPER]
# Exit 77 (reported as skipped) when the X tools are not installed.
set -u

for tool in Xvfb xdotool xwininfo xmessage; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/config/Vorquel" "$work/run"
chmod 700 "$work/run"
# A copy of the program in a folder of its own, with its store beside it:
# the store that the build folder holds stays untouched.
cp "$1" "$work/bin/vorquel"
printf 'Declare Function AbortDoc Lib "gdi32" (ByVal hdc As Long) As Long\r\n' >"$work/decl.txt"
"$2" convert "$work/decl.txt" --store "$work/bin/Vorquel.mdb" >/dev/null || exit 1
# No tips dialog at start-up, so that the main window is the active one.
printf '[Advice]\nDisplay=False\n' >"$work/config/Vorquel/Vorquel.conf"

# The server picks a free display itself and names it on the descriptor:
# choosing a number beforehand (as xvfb-run -a does) races with other tests
# that start a server at the same moment.
# Other tests on the machine start and stop servers too; a server that
# cannot be reached right away is replaced by a fresh one. The server must
# not reset when its last client goes (-noreset): a program started in the
# middle of a reset finds no display.
for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$work/display")"
    [ -s "$work/display" ] && xwininfo -root >/dev/null 2>&1 && break
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
done
[ -n "$server" ] || { echo "FAIL: no X server could be started"; cat "$work/xvfb.log"; exit 1; }
export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
cd / || exit 1

fail() {
    echo "FAIL: $*"
    kill -0 "$server" 2>/dev/null || { echo "the X server has ended:"; cat "$work/xvfb.log"; }
    exit 1
}

# Waits up to 20 s for a visible window of the process; prints its id.
wait_for_window() {
    for _ in $(seq 200); do
        local id
        id=$(xdotool search --onlyvisible --pid "$1" --name '^Vorquel$' 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s until the process shows exactly one window, its main
# window (the start-up screen closes 700 ms after the main window shows);
# prints its id. On a busy machine the start-up screen can be alone on the
# screen for a while before the main window appears: the main window is the
# one at least 398 pixels high (its client area at 96 DPI).
main_window() {
    for _ in $(seq 200); do
        local ids HEIGHT=0
        ids=$(xdotool search --onlyvisible --pid "$1" --name '^Vorquel$' 2>/dev/null)
        if [ "$(echo "$ids" | wc -w)" -eq 1 ]; then
            eval "$(xdotool getwindowgeometry --shell "$ids" 2>/dev/null)"
            [ "$HEIGHT" -ge 398 ] && { echo "$ids"; return 0; }
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for the process to end.
wait_for_end() {
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# The stacking position of a window among the root's children, 0 at the top.
stack_position() {
    xwininfo -root -children | grep -E '^ +0x' | awk '{print $1}' | grep -n -x "$(printf '0x%x' "$1")" | cut -d: -f1
}

"$work/bin/vorquel" &
first=$!
wait_for_window "$first" >/dev/null || fail "the first start shows no window"
main=$(main_window "$first") || fail "the first start does not settle on its main window"

# Cover the main window. (Taking the focus away as well would prove nothing
# here: without a window manager the X server refuses a focus change whose
# time stamp is older than the last one, and no manager answers for it.)
xmessage -name decoy -geometry 600x500+0+0 decoy 2>/dev/null &
decoy_pid=$!
for _ in $(seq 50); do
    decoy=$(xwininfo -root -children | awk '/"decoy"/ {print $1; exit}')
    [ -n "$decoy" ] && break
    sleep 0.1
done
[ -n "$decoy" ] || fail "no decoy window"
xdotool windowraise "$decoy"
sleep 0.3
[ "$(stack_position "$main")" -gt "$(stack_position "$((decoy))")" ] || fail "the decoy does not cover the main window"

"$work/bin/vorquel" &
second=$!
while kill -0 "$second" 2>/dev/null; do
    [ -z "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null)" ] || fail "the second start showed a window"
    sleep 0.05
done
wait "$second"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
for _ in $(seq 50); do
    [ "$(stack_position "$main")" -lt "$(stack_position "$((decoy))")" ] && break
    sleep 0.1
done

kill -0 "$first" 2>/dev/null || fail "the first start ended"
[ "$(stack_position "$main")" -lt "$(stack_position "$((decoy))")" ] || fail "the main window was not raised"
echo "the second start handed over and ended; the first came to the front"

kill "$first" "$decoy_pid"
wait "$first" 2>/dev/null

# Two starts at the same moment: exactly one keeps running.
"$work/bin/vorquel" &
a=$!
"$work/bin/vorquel" &
b=$!
# One of them hands over and ends; the other shows its window and stays.
for _ in $(seq 200); do
    kill -0 "$a" 2>/dev/null && kill -0 "$b" 2>/dev/null || break
    sleep 0.1
done
sleep 1
running=0
for p in $a $b; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
kill "$a" "$b" 2>/dev/null
wait "$a" "$b" 2>/dev/null
[ "$running" -eq 1 ] || fail "$running programs running after two starts at once"
echo "two starts at once left one program running"

# A lock that cannot be used (a folder stands where the lock file belongs)
# does not turn the start away: the program runs, and says once on stderr why
# later starts will not find it.
lock="$work/run/vorquel-$(id -u).lock"
rm -f "$lock"
mkdir "$lock"
"$work/bin/vorquel" 2>"$work/alone.err" &
alone=$!
main_window "$alone" >/dev/null || fail "a start with an unusable lock shows no main window"
kill "$alone"
wait "$alone" 2>/dev/null
rmdir "$lock"
[ "$(grep -c '^vorquel: ' "$work/alone.err")" -eq 1 ] || fail "stderr of a start without the lock: $(cat "$work/alone.err")"
echo "a start with an unusable lock ran and said so once"

# The settings files of the whole system are read only when they are files:
# a pipe in their place held the start for good before.
mkdir -p "$work/sys/Vorquel" "$work/sys2/Vorquel"
mkfifo "$work/sys/Vorquel/Vorquel.conf" "$work/sys/Vorquel.conf" "$work/sys2/Vorquel/Vorquel.conf"
XDG_CONFIG_DIRS="$work/sys:$work/sys2" "$work/bin/vorquel" &
piped=$!
main_window "$piped" >/dev/null || {
    kill "$piped"
    fail "a pipe as the system's settings file holds the start"
}
kill "$piped"
wait "$piped" 2>/dev/null
echo "a pipe as the system's settings file was passed over"

# Relative XDG folders are ignored, as the XDG rule says: the settings come
# from the default folder in HOME (no tips dialog there), and with neither a
# runtime folder nor a cache folder of its own, a second start still finds
# the first. Before, the settings were looked for under the current folder,
# and the one-window lock was off.
mkdir -p "$work/home/.config/Vorquel" "$work/started-here"
printf '[Advice]\nDisplay=False\n' >"$work/home/.config/Vorquel/Vorquel.conf"
cd "$work/started-here" || exit 1
XDG_CONFIG_HOME=config XDG_CACHE_HOME=cache XDG_RUNTIME_DIR= "$work/bin/vorquel" 2>/dev/null &
first=$!
main_window "$first" >/dev/null || {
    kill "$first"
    fail "with relative XDG folders the program does not settle on its main window alone"
}
XDG_CONFIG_HOME=config XDG_CACHE_HOME=cache XDG_RUNTIME_DIR= "$work/bin/vorquel" 2>/dev/null &
second=$!
wait_for_end "$second" || {
    kill "$first" "$second"
    fail "with relative XDG folders a second start does not hand over"
}
kill -0 "$first" 2>/dev/null || fail "with relative XDG folders the first start ended"
kill "$first" "$second" 2>/dev/null
wait "$first" 2>/dev/null
[ -z "$(ls -A "$work/started-here")" ] || fail "a relative XDG folder was used: $(ls -A "$work/started-here")"
cd / || exit 1
echo "relative XDG folders were ignored"

keeper=${3:-}
if [ -z "$keeper" ]; then
    echo "the clipboard part needs the clipboard keeper, which was not built"
    exit 0
fi
"$keeper" "$work/kept.txt" >"$work/keeper.out" &
keeper_pid=$!
for _ in $(seq 50); do
    grep -q ready "$work/keeper.out" 2>/dev/null && break
    sleep 0.1
done
grep -q ready "$work/keeper.out" || fail "the clipboard keeper did not start"

"$work/bin/vorquel" &
program=$!
wait_for_window "$program" >/dev/null || fail "no main window"
main=$(main_window "$program") || fail "the program does not settle on its main window"
# The client area is 398 pixels high at 96 DPI; the menu bar sits above it.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 398))
xdotool mousemove --window "$main" 60 $((menu + 64)) click --repeat 2 --delay 120 1 # first name into the clip list
sleep 0.3
xdotool mousemove --window "$main" 374 $((menu + 277)) click 1 # Copy
sleep 0.3
xdotool mousemove --window "$main" 374 $((menu + 381)) click 1 # Exit
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
done
sleep 0.3
xdotool key Return # OK, the default answer of the question
wait_for_end "$program" || fail "the program did not end after OK"
wait "$program" || fail "the program ended with $?"
kill "$keeper_pid" 2>/dev/null
expected=$(printf 'Declare Function AbortDoc Lib "gdi32" (ByVal hdc As Long) As Long\r\n' | od -c)
[ -f "$work/kept.txt" ] || fail "the clipboard was not handed over when the program ended"
[ "$(od -c <"$work/kept.txt")" = "$expected" ] || fail "the clipboard manager kept: $(cat "$work/kept.txt")"
echo "the text of Copy went to the clipboard manager when the program ended"
