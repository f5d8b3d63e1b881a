#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and checks what a
# person meets around the command strip:
#  - the pointer rests 1.5 s on a command-strip icon (its caption window
#    comes up beside the main window); the main window stays active, and
#    one click on a text cell then moves the text cursor there: "a" is
#    typed into one cell before the rest, "b" into another after it, and the
#    clipboard copy (text mode) shows each where it was clicked;
#  - after the eraser switch (row 7) the pointer over the text page, read
#    from the X server with CURSOR_IMAGE (XFixes), covers the square the
#    eraser rubs, 14 to 18 pixels right of and below its hot spot;
#  - ヘルプ (row 8) brings up the manual viewer and leaves the main window
#    active.
# Screenshots OUTPUT_PREFIX*.png stay in the build folder.
#   strip_xvfb.sh INKMOOR CURSOR_IMAGE OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo,
# xclip or CURSOR_IMAGE (built only with the X11 and XFixes headers) is
# missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
if [ "${1:-}" != "--inside" ]; then
  for tool in xwininfo xclip; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -x "${2:-}" ] || { echo "skipped: cursor_image was not built (no X11 or XFixes headers)"; exit 77; }
  xvfb_session_reexec "$0" "$@"
fi
program="$2"
cursor_image="$3"
out="$4"
mkdir -p "$(dirname "$out")"

inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_main
# Screen point of cell (column, row) of the text page: the canvas is shown
# from (-8, -8) right of the 40-pixel command strip.
cell_x() { echo $((mx + 40 + 8 + 16 * $1 + 6)); }
cell_y() { echo $((my + 8 + 16 * $1 + 6)); }
# The command strip's icon of row k (PICTURE1 at client y 92 here).
icon_y() { echo $((my + 92 + 18 + 28 * $1)); }

# "a" into cell (3, 2). The first press may only complete the window's
# activation; the second puts the text cursor there.
click_at "$(cell_x 3)" "$(cell_y 2)"
sleep 0.3
click_at "$(cell_x 3)" "$(cell_y 2)"
sleep 0.3
xdotool type --delay 60 a

# The pointer rests on the icon of row 0 while its caption is shown.
xdotool mousemove $((mx + 15)) "$(icon_y 0)"
sleep 0.2
xdotool mousemove $((mx + 17)) "$(icon_y 0)"
sleep 1.5
import -window root "$out-hover.png"
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window lost the focus while the caption was shown"

# One click on cell (6, 4), then "b".
click_at "$(cell_x 6)" "$(cell_y 4)"
sleep 0.3
xdotool type --delay 60 b
sleep 0.3

copy_text_page "$out-clipboard.txt"
got=$(tr -d '\r\000' <"$out-clipboard.txt" | tr '\n' '|')
[ "$got" = "ａ　　　|　　　　|　　　ｂ|" ] ||
  fail "the clipboard holds \"$got\": the click after the hover did not move the text cursor"

# The eraser: row 7, then the pointer over the text page.
click_at $((mx + 17)) "$(icon_y 7)"
sleep 0.3
xdotool mousemove $((mx + 200)) $((my + 200))
sleep 0.2
xdotool mousemove $((mx + 210)) $((my + 210))
sleep 0.5
"$cursor_image" >"$out-cursor.txt" || fail "the pointer's picture could not be read"
read -r cw ch hx hy <"$out-cursor.txt"
echo "eraser pointer: ${cw}x$ch, hot spot $hx,$hy"
for dy in 14 15 16 17 18; do
  row=$(sed -n "$((2 + hy + dy))p" "$out-cursor.txt")
  for dx in 14 15 16 17 18; do
    [ "${row:$((hx + dx)):1}" = "#" ] ||
      fail "the eraser's picture leaves its rubbed square open at +$dx,+$dy of the hot spot"
  done
done

# ヘルプ: the manual comes up and the main window stays active.
click_at $((mx + 17)) "$(icon_y 8)"
viewer=""
for _ in $(seq 1 100); do
  viewer=$(xdotool search --onlyvisible --class inkmoormanual 2>/dev/null | head -1)
  [ -n "$viewer" ] && break
  sleep 0.05
done
[ -n "$viewer" ] || fail "no manual window appeared"
sleep 0.5
import -window root "$out.png"
active=$(xdotool getactivewindow)
kill "$(xdotool getwindowpid "$viewer")" 2>/dev/null
[ "$active" = "$main" ] || fail "the manual viewer took the focus"

inkmoor_close_main "$main" $((mx + 300)) $((my + 500))
