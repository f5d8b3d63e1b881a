#!/usr/bin/env bash
# Starts inkmoormanual in a real window under Xvfb, drags the page strip,
# clicks a table-of-contents entry and keeps screenshots:
#   smoke.sh VIEWER OUTPUT_PREFIX   ->  OUTPUT_PREFIX.png (after the click),
#   OUTPUT_PREFIX-start.png, OUTPUT_PREFIX-dragged.png
# Exits 77 (skipped) when xvfb-run, xdotool or ImageMagick is missing.
set -u
if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
viewer="$2"
out="$3"
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

start_ns=$(date +%s%N)
"$viewer" &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --onlyvisible --class inkmoormanual 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the viewer ended at start-up"
  sleep 0.05
done
[ -n "$wid" ] || fail "no window appeared"
echo "window shown after $(( ($(date +%s%N) - start_ns) / 1000000 )) ms"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
import -window root "$out-start.png"

# Drag the strip up by 300 pixels on the page area.
xdotool mousemove $((X + 500)) $((Y + 450)) mousedown 1
for dy in $(seq 10 10 300); do xdotool mousemove $((X + 500)) $((Y + 450 - dy)); sleep 0.01; done
xdotool mouseup 1
sleep 0.3
import -window root "$out-dragged.png"
kill -0 "$pid" 2>/dev/null || fail "the viewer ended during the drag"

# The processor time of the viewer while the pointer rests, over 2 seconds.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 2; t1=$(ticks)
echo "processor ticks while idle for 2 s: $((t1 - t0)) (of $(getconf CLK_TCK) a second)"

# Hover and click the entry "認識結果及び図形描画WINDOW操作" (text at y 218).
xdotool mousemove $((X + 60)) $((Y + 224))
sleep 0.2
xdotool click 1
sleep 0.2
xdotool mousemove $((X + 60)) $((Y + 400))
sleep 0.3
import -window root "$out.png"
kill -0 "$pid" 2>/dev/null || fail "the viewer ended after the click"

changed() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}'; }
[ "$(changed "$out-start.png" "$out-dragged.png")" -gt 1000 ] || fail "the drag did not move the pages"
[ "$(changed "$out-dragged.png" "$out.png")" -gt 1000 ] || fail "the click did not jump"
# No window manager runs under Xvfb to ask the window to close: end the
# process we started.
kill "$pid"
wait "$pid" 2>/dev/null
echo "smoke test passed; screenshots in $out*.png"
exit 0
