#!/usr/bin/env bash
# Runs the real program under a window manager (openbox on Xvfb), keyboard
# only, as a newcomer would:
#  - the first start proposes the shipped file, so Enter builds the store;
#  - after every box and dialog the window it came over is the active one
#    again (_NET_ACTIVE_WINDOW), and the keyboard reaches it;
#  - the find window opens beside the main window, not over it.
#
# usage: focus_under_wm.sh VORQUEL
# With VORQUEL_SHOTS set to a folder, a screenshot of each step is kept there
# (when imagemagick's import is installed).
# Exit 77 (reported as skipped) when the X tools are not installed.
set -u

source "$(dirname "$0")/under_wm.sh"
mkdir -p "$work/share/vorquel"
cp "$1" "$work/bin/vorquel"
# The shipped file, where the program looks for it beside its bin folder. The
# line without Public/Private is read only in all forms, so the default
# reading ends with an information box.
printf 'Declare Function AbortDoc Lib "gdi32" (ByVal hdc As Long) As Long\r\nConst A_ONE = 1\r\n' \
    >"$work/share/vorquel/declarations.txt"

start_desktop 1600x900

status=0
shots=${VORQUEL_SHOTS:-}
shot() {
    [ -n "$shots" ] && command -v import >/dev/null && sleep 0.3 && import -window root "$shots/$1.png"
    return 0
}
active_window() {
    local hex
    hex=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$hex" ] && printf '%d\n' "$hex"
}
# Waits up to 5 s for the window manager to name the given window active.
expect_active() {
    local what=$1 id=$2 now=""
    for _ in $(seq 50); do
        now=$(active_window)
        # A moment more for the keyboard focus to follow the activation.
        [ "$now" = "$id" ] && { echo "ok: $what"; sleep 0.5; return 0; }
        sleep 0.1
    done
    echo "FAIL: $what: the active window is ${now:-none}, not $id"
    status=1
    return 1
}
# Waits up to 10 s for an active window other than the given ones; prints it.
new_active() {
    local now
    for _ in $(seq 100); do
        now=$(active_window)
        if [ -n "$now" ] && [ "$now" != "0" ] && ! printf '%s\n' "$@" | grep -qx "$now"; then
            echo "$now"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
left_edge() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}'; }
width_of() { xwininfo -id "$1" | awk '/Width:/ {print $2}'; }

"$work/bin/vorquel" >"$work/vorquel.log" 2>&1 &
program=$!

# First start: the tips, then the converter with the shipped file in its box.
window_named '^ﾜﾝﾎﾟｲﾝﾄ$' >/dev/null || { echo "FAIL: no tips dialog"; exit 1; }
close_tips
converter=$(window_named '^ｺﾝﾊﾞｰﾀ') || { echo "FAIL: no converter at the first start"; exit 1; }
# The main window is the one the converter belongs to (the start-up screen
# and the boxes carry the program's name too).
main=$(printf '%d' "$(xprop -id "$converter" WM_TRANSIENT_FOR | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')")
expect_active "the converter at the first start" "$converter"
shot first-start-converter
xdotool key Return
box=$(new_active "$converter" "$main") || { echo "FAIL: no information box after converting"; exit 1; }
shot all-forms-box
[ -f "$work/bin/Vorquel.mdb" ] || { echo "FAIL: Enter did not build the store from the shipped file"; status=1; }
xdotool key Return
expect_active "the main window after the box and the converter" "$main"
shot after-first-start

# The hint box after a conversion from the menu, its OK clicked with the
# mouse: the window manager leaves the activation with the closed box unless
# we give it back.
printf 'Declare Function AbortDoc Lib "gdi32" (ByVal hdc As Long) As Long\r\nConst A_TWO = 2\r\n' >"$work/second.txt"
xdotool key alt+f v
converter=$(window_named '^ｺﾝﾊﾞｰﾀ') || { echo "FAIL: Alt+F V opened no converter"; exit 1; }
expect_active "the converter from the menu, for the hint box" "$converter"
xdotool type --delay 10 "$work/second.txt"
xdotool key Return
box=$(new_active "$converter" "$main") || { echo "FAIL: no hint box after converting"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$box")"
# OK stands at the bottom right of the box.
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 44))
sleep 0.3
# Held a moment, as a hand does.
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.5
if xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; then
    echo "FAIL: the click missed the hint box's OK"
    status=1
fi
expect_active "the main window after a click on the hint box" "$main"
shot after-hint-box

# A box over the converter gives the keyboard back to the converter, and the
# converter back to the main window; Alt+F reaches the main window's menu.
xdotool key alt+f v
converter=$(window_named '^ｺﾝﾊﾞｰﾀ') || { echo "FAIL: Alt+F V opened no converter"; exit 1; }
expect_active "the converter from the menu" "$converter"
xdotool key Return
box=$(new_active "$converter" "$main") || { echo "FAIL: no box for an empty file name"; exit 1; }
xdotool key Return
expect_active "the converter after its box" "$converter"
xdotool key Escape
expect_active "the main window after the converter" "$main"
shot after-converter

# The find window beside the main window, on its right where it fits (on
# this screen it does; on a narrower one it would go left, else centred).
xdotool key ctrl+f
find=$(window_named '^検索$') || { echo "FAIL: Ctrl+F opened no find window"; exit 1; }
shot find-window
main_right=$(($(left_edge "$main") + $(width_of "$main")))
find_left=$(left_edge "$find")
echo "main window ends at x=$main_right, the find window starts at x=$find_left"
if [ "$find_left" -lt "$main_right" ]; then
    echo "FAIL: the find window stands over the main window"
    status=1
fi
exit $status
