#!/usr/bin/env bash
# Runs the real program under a window manager (openbox on Xvfb) and measures
# where the main window, the tips dialog and the converter stand, frames
# included: each within 2 pixels of the work area's centre, at a scale factor
# of 1 and of 2.
#
# usage: centring_under_wm.sh VORQUEL VORQUEL_CLI
# Exit 77 (reported as skipped) when the X tools are not installed.
set -u

source "$(dirname "$0")/under_wm.sh"
mkdir -p "$work/config/Vorquel"
cp "$1" "$work/bin/vorquel"
printf 'Declare Function AbortDoc Lib "gdi32" (ByVal hdc As Long) As Long\r\n' >"$work/decl.txt"
"$2" convert "$work/decl.txt" --store "$work/bin/Vorquel.mdb" >/dev/null || exit 1

start_desktop 1024x768

status=0
# Frame centre against the work area's centre, in device pixels.
check_centred() {
    local what=$1 id=$2 x y w h l r t b wx wy ww wh
    sleep 0.5
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    read -r wx wy ww wh _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,/ /g')
    local dx=$(( (2 * (x - l) + w + l + r) - (2 * wx + ww) ))
    local dy=$(( (2 * (y - t) + h + t + b) - (2 * wy + wh) ))
    awk -v what="$what" -v dx="$dx" -v dy="$dy" -v frame="$l $r $t $b" \
        'BEGIN { printf "%s: frame centre off by %.1f, %.1f pixels (frame %s)\n", what, dx / 2, dy / 2, frame }'
    if [ "${dx#-}" -gt 4 ] || [ "${dy#-}" -gt 4 ]; then
        echo "FAIL: $what is not centred"
        status=1
    fi
}

for scale in 1 2; do
    rm -f "$work/config/Vorquel/Vorquel.conf"
    QT_SCALE_FACTOR=$scale "$work/bin/vorquel" >"$work/vorquel.log" 2>&1 &
    program=$!
    tips=$(window_named '^ﾜﾝﾎﾟｲﾝﾄ$') || { echo "FAIL: no tips dialog at scale $scale"; exit 1; }
    check_centred "tips dialog, scale $scale" "$tips"
    close_tips
    main=$(window_named '^Vorquel$') || { echo "FAIL: no main window at scale $scale"; exit 1; }
    check_centred "main window, scale $scale" "$main"
    # On a busy machine the menu may open after the second key has gone:
    # the keys are sent again until the converter is there.
    converter=""
    for _ in 1 2 3 4; do
        xdotool windowactivate --sync "$main" 2>/dev/null
        xdotool key alt+f
        sleep 0.3
        xdotool key v
        converter=$(window_named '^ｺﾝﾊﾞｰﾀ' 50) && break
        xdotool key Escape
    done
    [ -n "$converter" ] || { echo "FAIL: no converter at scale $scale"; exit 1; }
    check_centred "converter, scale $scale" "$converter"
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    program=""
done
exit $status
