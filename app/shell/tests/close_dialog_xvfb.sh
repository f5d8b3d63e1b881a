#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and closes its
# windows as a person would while the program waits for an answer. A stroke
# is written with the mouse and the registration tool chosen; its panel
# "登録文字の指定" must go at a press on the desktop. A frame round the
# stroke opens the character dialog "文字の入力", which stays on top of the
# stacking order while other windows of the program are activated and is
# then closed with Alt+F4: the program must go on, and closing the main window must then end
# it with exit code 0 and its work file gone. A second run closes the main
# window while the dialog is open, a third clicks the main window's close
# button while a message box asks its question: each time the program must
# wait for the answer and then end the same way. Two runs leave the
# pointer resting where the program tracks it: on the command strip's copy
# icon after its two-option window was closed by the window manager (a key
# typed then must be typed, the icon highlighted, and a close of the main
# window must end the program), and on a device tab of the page browser (a
# close of the main window must end the program); the pointer does not move
# meanwhile. OUTPUT_PREFIX.png (after the dialog's close) and
# OUTPUT_PREFIX-key.png (the key typed) stay in the build folder.
#   close_dialog_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo,
# xprop or wmctrl is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo xprop wmctrl" "$@"

shown() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1; }
wait_gone() {
  for _ in $(seq 1 40); do shown "$1" || return 0; sleep 0.05; done
  return 1
}
# Up to the registration panel: a stroke in tablet input, the registration
# tool. Sets view, main, vx, vy.
open_registration() {
  inkmoor_start "$program" $'open 1\nidle 5\n'
  inkmoor_show_view
  # The tool strip's クリック＆ドラッグ (x 176..282, y 1..25) opens the
  # submenu: T タブレット入力, E 文字パターン登録.
  click_at $((vx + 229)) $((vy + 12))
  sleep 0.5
  xdotool key t
  sleep 0.5
  xdotool mousemove $((vx + 300)) $((vy + 200)) mousedown 1
  for i in $(seq 1 20); do xdotool mousemove $((vx + 300 + 4 * i)) $((vy + 200 + 2 * i)); sleep 0.01; done
  xdotool mouseup 1
  sleep 0.3
  click_at $((vx + 229)) $((vy + 12))
  sleep 0.5
  xdotool key e
  find_window "登録文字の指定" >/dev/null || fail "the registration tool showed no panel"
}

# A frame round the stroke, which opens the character dialog. Sets dialog.
frame_stroke() {
  xdotool mousemove $((vx + 280)) $((vy + 180)) mousedown 1
  for i in $(seq 1 10); do xdotool mousemove $((vx + 280 + 12 * i)) $((vy + 180 + 8 * i)); sleep 0.02; done
  xdotool mouseup 1
  dialog=$(find_window "文字の入力") || fail "no character dialog after the frame"
  sleep 0.3
}

# Run 1: the dialog closed by the window manager.
open_registration
# A press on the desktop, outside every window of the program, hides the
# panel (the bottom right corner of the screen is bare desktop).
xdotool mousemove 1015 760
eval "$(xdotool getmouselocation --shell)"
echo "desktop point under window $WINDOW"
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
wait_gone "登録文字の指定" || fail "a press on the desktop left the panel up"
frame_stroke
# The dialog waits on top of the program's windows, also when the main
# window and then the handwriting window are activated meanwhile.
on_top() { [ $(($(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | tail -1))) -eq "$dialog" ]; }
on_top || fail "the character dialog came up behind a window of the program"
for w in "$main" "$view"; do
  xdotool windowactivate "$w"
  sleep 0.5
  on_top || fail "the character dialog went behind an activated window of the program"
done
xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+F4
wait_gone "文字の入力" || fail "the character dialog did not go at its close"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "closing the dialog ended the program"
import -window root "$out.png"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
inkmoor_expect_end "after the dialog's close"

# Run 2: the main window closed while the dialog waits; the dialog then
# closed as its answer.
open_registration
frame_stroke
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the main window's close did not wait for the dialog"
shown "文字の入力" || fail "the dialog went at the main window's close"
xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+F4
inkmoor_expect_end "after the dialog answered a waiting close"

# Run 3: the erase question of the command strip's row 2, and a click on
# the close button at the right end of the main window's title bar (the
# box keeps the focus, so the keyboard would reach the box).
inkmoor_start "$program" $'open 1\nidle 5\n'
main=$(find_window "認識結果") || fail "no main window appeared"
sleep 0.5
xdotool windowactivate --sync "$main"
sleep 0.3
read -r mx my < <(client_origin "$main")
click_at $((mx + 17)) $((my + 92 + 18 + 28 * 2))
box=$(find_window "Uploader") || fail "no erase question"
eval "$(xdotool getwindowgeometry --shell "$main")"  # WIDTH
read -r _ right top _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
click_at $((mx + WIDTH + right - 10)) $((my - top / 2 - 1))
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the main window's close did not wait for the box"
shown "Uploader" || fail "the box went at the main window's close"
xdotool windowactivate --sync "$box" key --clearmodifiers alt+F4
inkmoor_expect_end "after the box answered a waiting close"

# Run 4: the copy icon (row 3) clicked after "ab" typed into cell (3, 2);
# its two-option window (at screen 132, 174) closed by the window manager.
# The pointer rests on the icon from here on.
inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_main
cell_x() { echo $((mx + 40 + 8 + 16 * $1 + 6)); }
cell_y() { echo $((my + 8 + 16 * $1 + 6)); }
click_at "$(cell_x 3)" "$(cell_y 2)"
sleep 0.3
click_at "$(cell_x 3)" "$(cell_y 2)"
sleep 0.3
xdotool type --delay 60 ab
click_at $((mx + 17)) $((my + 92 + 18 + 28 * 3))
sleep 0.8
option=$(wmctrl -lG | awk '$3 == 132 && $4 == 174 {print $1}')
[ -n "$option" ] || fail "no two-option window after the copy icon"
wmctrl -i -c "$option"
sleep 0.8
xdotool type --delay 60 c
sleep 0.8
import -window root "$out-key.png"
# "c" in cell (5, 2), right of the caret's place: dark pixels on the
# paper. The icon's square (at client 5, 92 + 28 * 3 + 5) is highlighted,
# not pressed.
darkest=$(convert "$out-key.png" -crop "9x12+$(($(cell_x 5) - 3))+$(($(cell_y 2) - 5))" -colorspace gray \
  -format '%[fx:int(255 * minima)]' info:)
echo "darkest pixel of cell (5, 2): $darkest"
[ "$darkest" -lt 128 ] || fail "the key typed with the pointer resting on the icon did not show"
square=$(convert "$out-key.png" -crop "1x1+$((mx + 5))+$((my + 92 + 28 * 3 + 5))" -format '%[hex:p]' info:)
echo "icon square: $square"
[ "${square:0:6}" = "FEFEFE" ] || fail "the icon's square is $square, not highlighted, after the key"
wmctrl -i -c "$main"
inkmoor_expect_end "after a close with the pointer resting on the command strip"

# Run 5: the page browser (row 0), the pointer resting on its first device
# tab, the main window closed by the window manager.
inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_main
click_at $((mx + 17)) $((my + 92 + 18))
sleep 0.5
# PICTURE2 at client (112, 24); the first tab at its (8..220, 11..34).
xdotool mousemove $((mx + 112 + 60)) $((my + 24 + 20))
sleep 0.2
xdotool mousemove $((mx + 112 + 62)) $((my + 24 + 21))
sleep 0.5
wmctrl -i -c "$main"
inkmoor_expect_end "after a close with the pointer resting on a device tab"
echo "close test passed; screenshots in $out.png and $out-key.png"
exit 0
