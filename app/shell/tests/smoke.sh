#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox, with a pen
# scenario; chooses tablet input from the handwriting window's right-click
# menu, draws a stroke with the mouse, checks that the work file grew,
# checks that the handwriting window refuses to close, closes the main window
# and checks that the program ended and its work files are gone. Keeps OUTPUT_PREFIX.png (after the stroke).
#   smoke.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox or ImageMagick is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
[ "${1:-}" != "--inside" ] && xvfb_session_reexec "$0" "$@"
program="$2"
out="$3"

# The user's files go to a temporary home; the pen is plugged in.
start_ns=$(date +%s%N)
inkmoor_start "$program" $'open 1\nidle 5\n'
view=$(find_window "手書き文字") || fail "no handwriting window appeared"
main=$(find_window "認識結果") || fail "no main window appeared"
echo "windows shown after $(( ($(date +%s%N) - start_ns) / 1000000 )) ms"
[ -s "$tmp/docs/Scrivan/Tablet/Page070529-0001.dat" ] || fail "the sample pages were not copied"
[ -f "$work" ] || fail "no work file $work"
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$view")"  # X, Y, WIDTH, HEIGHT of the client area
echo "handwriting window at $X,$Y size ${WIDTH}x$HEIGHT"
# Right click without movement: the command menu; D opens "click and drag",
# T chooses tablet input. The main window covers the left third of the
# handwriting window: stay right.
xdotool mousemove $((X + WIDTH - 120)) $((Y + 200)) click 3
sleep 0.5
xdotool key d
sleep 0.3
xdotool key t
sleep 0.5
before=$(stat -c %s "$work")

# One stroke with the left button.
xdotool mousemove $((X + WIDTH - 260)) $((Y + 250)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((X + WIDTH - 260 + 6 * i)) $((Y + 250 + 3 * i)); sleep 0.01; done
xdotool mouseup 1
sleep 0.5
after=$(stat -c %s "$work")
echo "work file: $before -> $after bytes"
[ "$after" -gt "$before" ] || fail "the stroke did not reach the work file"
[ $((after % 6)) -eq 0 ] || fail "the work file holds a partial record"
import -window root "$out.png"

# Idle: the program should sleep.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 2; t1=$(ticks)
echo "processor ticks while idle for 2 s: $((t1 - t0)) (of $(getconf CLK_TCK) a second)"

# The handwriting window refuses to close.
xdotool windowactivate --sync "$view" key --clearmodifiers alt+F4
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "closing the handwriting window ended the program"
xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$view" || fail "the handwriting window closed"

# Close the main window as a user would; the program shuts down.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
inkmoor_expect_end "after the close"
echo "smoke test passed; screenshot in $out.png"
exit 0
