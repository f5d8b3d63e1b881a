#!/usr/bin/env bash
# Under Xvfb with openbox: WORK, shown with a page's layout log, comes up in
# front of the main window and stays there when the main window takes the
# focus afterwards (the caret placed after the recognition) or is clicked;
# the main window keeps the focus. Runs work_front_driver, which makes the
# windows as inkmoor does. Screenshot OUTPUT_PREFIX.png.
#   work_front_xvfb.sh DRIVER OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick or xprop
# is missing.
set -u
if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool openbox import xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
driver="$2"
out="$3"
mkdir -p "$(dirname "$out")"
tmp="$(mktemp -d)"
openbox >/dev/null 2>&1 &
wm=$!
cleanup() { exec 3>&-; kill "$wm" 2>/dev/null; rm -rf "$tmp"; }
fail() { echo "FAIL: $*"; import -window root "$out-failed.png" 2>/dev/null; cleanup; exit 1; }
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
mkfifo "$tmp/in"
"$driver" <"$tmp/in" >"$tmp/out" 2>/dev/null &
exec 3>"$tmp/in"
for _ in $(seq 1 200); do grep -q ready "$tmp/out" && break; sleep 0.05; done
grep -q ready "$tmp/out" || fail "the driver did not come up"
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
work=$(window '^WORK$')
main=$(window '認識結果')
[ -n "$work" ] && [ -n "$main" ] || fail "no WORK or no main window"
# Whether WORK lies above the main window in the window manager's stacking
# order (bottom to top).
# (Only the window ids of its answer: before the window manager has set
# the list, xprop answers "not found".)
work_above_main() {
  local i=0 wi=0 mi=0
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
    i=$((i + 1))
    [ $((id)) -eq "$work" ] && wi=$i
    [ $((id)) -eq "$main" ] && mi=$i
  done
  [ "$mi" -gt 0 ] && [ "$wi" -gt "$mi" ]
}
for _ in $(seq 1 40); do work_above_main && break; sleep 0.05; done
work_above_main || fail "WORK lies behind the main window"
[ $(($(xdotool getactivewindow))) -eq "$main" ] || fail "WORK took the focus from the main window"
import -window root "$out.png"
# A click on the main window's text page, as a person goes on typing there.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH - 20)) $((Y + HEIGHT - 20)) click 1
for _ in $(seq 1 20); do [ $(($(xdotool getactivewindow))) -eq "$main" ] && break; sleep 0.05; done
sleep 0.3
work_above_main || fail "WORK went behind the main window at a click on it"
cleanup
echo "WORK front test passed; screenshot in $out.png"
exit 0
