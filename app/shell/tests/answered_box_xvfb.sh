#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and no pen
# scenario, so that the start-up box asks whether to go on with the mouse,
# and answers that box with a key sent to it by its window's name, as
# xdotool sends it: the key's press and then its release, each to the box.
# The box answers at the key's release; the key does not stay down, and the
# windows that the box held take clicks again: the handwriting window's
# tool strip opens its クリック＆ドラッグ menu, which stays up and takes
# タブレット入力, and a right click on the page opens the command menu,
# which stays up too. A first run sends Return at once (xdotool key); a
# second holds it down past the start of its repeats first (the box must
# stay up until the release). Each run ends with a close of the main
# window: exit code 0, the work file gone. Screenshots OUTPUT_PREFIX.png
# (the tool strip's menu after the Return), OUTPUT_PREFIX-held.png (the box
# up while Return is held) and OUTPUT_PREFIX-held-menu.png stay in the build
# folder.
#   answered_box_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick or
# xwininfo is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo" "$@"

box_gone() { ! xdotool search --all --onlyvisible --pid "$pid" --name "^Error$" >/dev/null 2>&1; }

# The program started without a pen: its box up and active; sets box.
pen_question() {
  inkmoor_start "$program" ""
  box=$(find_window "Error") || fail "no box about the pen at the start"
  sleep 0.5
  xdotool windowactivate --sync "$box"
  sleep 0.3
}

# The tool strip's menu and the right-click menu come up, stay up and take
# a choice; then the program is closed. WHEN names the run, SHOT is the
# screenshot with the tool strip's menu up.
menus_answer() {
  local when="$1" shot="$2"
  inkmoor_show_view
  base=$(windows_of_program)
  # クリック＆ドラッグ (x 176..282, y 1..25): T タブレット入力.
  click_at $((vx + 229)) $((vy + 12))
  wait_for 5 menu_up || fail "$when: the tool strip's menu did not come up"
  sleep 0.5
  menu_up || fail "$when: the tool strip's menu went at once"
  import -window root "$shot"
  xdotool key t
  wait_for 5 menu_gone || fail "$when: the tool strip's menu took no choice"
  wait_for 5 sh -c "xdotool getwindowname $view | grep -q Tablet" || fail "$when: タブレット入力 was not chosen"
  xdotool mousemove $((vx + 300)) $((vy + 400)) click 3
  wait_for 5 menu_up || fail "$when: no menu at a right click on the page"
  sleep 0.5
  menu_up || fail "$when: the right-click menu went at once"
  xdotool key Escape
  wait_for 5 menu_gone || fail "$when: the right-click menu stayed after Escape"
  echo "$when: the menus answer"
  inkmoor_close_main "$main" $((vx + 300)) $((vy + 400))
}

pen_question
xdotool key --window "$box" Return
wait_for 5 box_gone || fail "the box stayed after Return"
menus_answer "Return sent to the box" "$out.png"

pen_question
xdotool keydown --window "$box" Return
sleep 1.2
box_gone && fail "the box went at the press of Return, before its release"
import -window root "$out-held.png"
xdotool keyup --window "$box" Return
wait_for 5 box_gone || fail "the box stayed after the release of Return"
menus_answer "Return held on the box" "$out-held-menu.png"

echo "answered box test passed; screenshots in $out*.png"
exit 0
