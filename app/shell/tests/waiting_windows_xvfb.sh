#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and uses it as a
# person would, around the windows it waits on and its menus:
#  - the main window's frame lies on the screen (its title whole), and the
#    window manager offers no maximising of it (its size is fixed);
#  - "ab" typed at once after a click on the command strip's copy icon, as
#    the two-option window comes up, is not typed into the text page once
#    that window is answered;
#  - on a page opened from the page browser, ten quick clicks on the tool
#    strip's 回転 (pointer still 0.3 s, button held 0.12 s) and ten quick
#    right clicks on the page each show their menu and choose nothing;
#  - the character dialog "文字の入力" of a registration comes up with the
#    keyboard: a key typed at once goes into its field; "xy" typed after a
#    click on the main window meanwhile goes nowhere, also not into the
#    text page after the dialog's cancel.
# The text page is read back through the clipboard at the end: only the
# "ｃ" typed at the start. Screenshots OUTPUT_PREFIX*.png stay in the build
# folder.
#   waiting_windows_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo,
# xprop, xclip or wmctrl is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo xprop xclip wmctrl" "$@"

shown() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1; }
not_shown() { ! shown "$1"; }
two_option_up() { wmctrl -lG 2>/dev/null | awk '$3 == 132 && $4 == 174 {f = 1} END {exit !f}'; }
two_option_gone() { ! two_option_up; }
# The darkest pixel (0 to 255) of the screen's rectangle W x H at X, Y.
darkest() {
  import -window root "$out-probe.png"
  convert "$out-probe.png" -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:int(255 * minima)]' info:
}
# A quick click: the pointer still for 0.3 s, the button held for 0.12 s.
quick_click() {
  xdotool mousemove "$2" "$3"
  sleep 0.3
  xdotool mousedown "$1"
  sleep 0.12
  xdotool mouseup "$1"
}
# Ten quick clicks with BUTTON at X, Y: each must show a menu that stays
# up (nothing chosen), then Escape takes it away.
menus_choose_nothing() {
  local what="$1" button="$2" x="$3" y="$4"
  for i in $(seq 1 10); do
    xdotool windowactivate --sync "$view"
    base=$(windows_of_program)
    quick_click "$button" "$x" "$y"
    wait_for 5 menu_up || fail "$what $i: no menu came up"
    sleep 0.3
    menu_up || fail "$what $i: the menu went at once (an entry was chosen)"
    [ "$i" -eq 1 ] && import -window root "$out-menu-$button.png"
    xdotool key Escape
    wait_for 5 menu_gone || fail "$what $i: the menu stayed after Escape"
  done
  echo "$what: ten menus shown, nothing chosen"
}

inkmoor_start "$program" $'open 1\nidle 5\n'
view=$(find_window "手書き文字") || fail "no handwriting window appeared"
inkmoor_main

# The main window's frame on the screen, and no maximising offered.
read -r _ _ frame_top _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
echo "main window: client top $my, frame $frame_top above it"
[ $((my - frame_top)) -ge 0 ] || fail "the main window's frame begins at y = $((my - frame_top)), off the screen"
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the main window can be maximised"

# "c" in cell (3, 2); the first click may only complete the activation.
cell_x() { echo $((mx + 40 + 8 + 16 * $1 + 6)); }
cell_y() { echo $((my + 8 + 16 * $1 + 6)); }
click_at "$(cell_x 3)" "$(cell_y 2)"
click_at "$(cell_x 3)" "$(cell_y 2)"
xdotool type --delay 60 c
cell_typed() { [ "$(darkest $(($(cell_x 3) - 3)) $(($(cell_y 2) - 5)) 9 12)" -lt 128 ]; }
wait_for 5 cell_typed || fail "the key typed into the text page did not show"

# The copy icon (row 3), "ab" typed at once; the two-option window (at
# screen 132, 174) answered with its 閉じる.
click_at $((mx + 17)) $((my + 92 + 18 + 28 * 3))
xdotool type --delay 30 ab
wait_for 5 two_option_up || fail "no two-option window after the copy icon"
click_at $((132 + 166)) $((174 + 118))
wait_for 5 two_option_gone || fail "閉じる left the two-option window up"

# A page from the browser: row 0, the airpen tab, its first page.
click_at $((mx + 17)) $((my + 92 + 18))
click_at $((mx + 112 + 100)) $((my + 24 + 22))
click_at $((mx + 112 + 122)) $((my + 24 + 205))
wait_for 5 sh -c "xdotool getwindowname $view | grep -q Page" || fail "no page opened from the browser"
# The main window out of the way of the tool strip, as a person moves it.
xdotool windowmove "$main" 0 "$my"
xdotool windowactivate --sync "$view"
read -r vx vy < <(client_origin "$view")
menus_choose_nothing "回転" 1 $((vx + 140)) $((vy + 12))
menus_choose_nothing "right click" 3 $((vx + 300)) $((vy + 400))

# タブレット入力 (クリック＆ドラッグ, T), a stroke, 文字パターン登録 (E) and a
# frame round the stroke: the character dialog.
xdotool windowactivate --sync "$view"
base=$(windows_of_program)
click_at $((vx + 229)) $((vy + 12))
wait_for 5 menu_up || fail "no クリック＆ドラッグ menu"
xdotool key t
wait_for 5 menu_gone || fail "the クリック＆ドラッグ menu stayed"
xdotool mousemove $((vx + 300)) $((vy + 200)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((vx + 300 + 4 * i)) $((vy + 200 + 2 * i)); sleep 0.01; done
xdotool mouseup 1
sleep 0.3
base=$(windows_of_program)
click_at $((vx + 229)) $((vy + 12))
wait_for 5 menu_up || fail "no クリック＆ドラッグ menu"
xdotool key e
wait_for 5 shown "登録文字の指定" || fail "the registration tool showed no panel"
xdotool mousemove $((vx + 280)) $((vy + 180)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((vx + 280 + 12 * i)) $((vy + 180 + 8 * i)); sleep 0.02; done
xdotool mouseup 1
dialog=$(find_window "文字の入力") || fail "no character dialog after the frame"
# The dialog takes the keyboard: a key typed then goes into its field
# (EDIT1 at client 98, 63, 48 x 21).
dialog_active() { [ $(($(xdotool getactivewindow))) -eq $((dialog)) ]; }
wait_for 5 dialog_active || fail "文字の入力 came up without the keyboard"
xdotool type q
read -r dx dy < <(client_origin "$dialog")
field_has_text() { [ "$(darkest $((dx + 100)) $((dy + 66)) 44 15)" -lt 128 ]; }
wait_for 5 field_has_text || fail "the key typed into 文字の入力 did not reach its field"
import -window root "$out-dialog.png"
# A click on the main window (its text page, below the text), "xy" typed,
# then the dialog's cancel button (BUTTON2 at client 287, 63, 56 x 24).
read -r mx my < <(client_origin "$main")
xdotool mousemove $((mx + 300)) $((my + 500)) click 1
sleep 0.3
xdotool type --delay 60 xy
sleep 0.3
click_at $((dx + 287 + 28)) $((dy + 63 + 12))
wait_for 5 not_shown "文字の入力" || fail "the character dialog stayed after its cancel"
sleep 0.5

copy_text_page "$out-clipboard.txt"
got=$(sed 's/　//g; s/ //g' "$out-clipboard.txt" | tr -d '\r\000' | grep -v '^$')
[ "$got" = "ｃ" ] || fail "the text page holds \"$got\", not ｃ alone: keys typed during a wait came out after it"
import -window root "$out.png"

inkmoor_close_main "$main" $((mx + 300)) $((my + 500))
echo "waiting windows test passed; screenshots in $out*.png"
exit 0
