# Shared by the tests that run the real program under a window manager
# (openbox on Xvfb); sourced, not run. It skips the test (exit 77) when the X
# tools are missing, makes the folder $work (with bin, home, config and run
# in it) and removes it at the end with the server, the window manager and
# $program, and gives:
#   start_desktop SIZE      an X server of SIZE (e.g. 1024x768) with openbox
#                           on it, and the environment the program needs
#   window_named RE [TENTHS]
#                           waits up to 20 s (or TENTHS tenths of a second) for
#                           a visible window of $program whose name matches
#                           RE; prints its id
#   close_tips              closes the tips with a typed Escape

for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
mkdir -p "$work/bin" "$work/home" "$work/config" "$work/run"
chmod 700 "$work/run"
server=""
wm=""
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_desktop() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "FAIL: no X server"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

window_named() {
    for _ in $(seq "${2:-200}"); do
        id=$(xdotool search --all --onlyvisible --pid "$program" --name "$1" 2>/dev/null | tail -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Escape is typed on the keyboard once the tips are active, and again while
# they stand: a busy machine can lose one.
close_tips() {
    local id
    for _ in 1 2 3 4 5; do
        id=$(window_named '^ﾜﾝﾎﾟｲﾝﾄ$' 10) || return 0
        xdotool windowactivate --sync "$id" 2>/dev/null
        sleep 0.3
        xdotool key Escape
        sleep 1
    done
}
