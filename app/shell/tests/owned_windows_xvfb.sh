#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and checks the
# windows it shows beside its main windows:
#  - the window list (wmctrl -l) names only the main window and the
#    handwriting window, also while and after the pointer rests on the
#    command strip (whose caption window stays on the screen at no size);
#    while the two-option window is up it is listed too, as a tool window
#    owned by a window of the program (no taskbar lists it);
#  - after a few typed characters, a double click on the command strip's
#    copy icon (the second click 60 to 400 ms after the first) opens the
#    two-option window "Copy モードの選択", which stays on top of the
#    stacking order (xprop -root _NET_CLIENT_LIST_STACKING) as long as it
#    waits, also when the main window is clicked and activated meanwhile;
#    a press on the desktop then answers it, and the program goes on; the
#    copy icon's caption, still up under the pointer, lies behind it.
# Screenshots OUTPUT_PREFIX*.png stay in the build folder.
#   owned_windows_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo,
# xprop or wmctrl is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo xprop wmctrl" "$@"

inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_show_view
inkmoor_main
icon_y() { echo $((my + 92 + 18 + 28 * $1)); }

# The window list (one line per managed window): the main windows, and
# besides them, with `tools` given, only tool windows owned by a window of
# the program, which no taskbar lists.
listed_only_main_windows() {
  local listed extra=0
  listed=$(wmctrl -l | awk '{print $1}')
  for w in $listed; do
    [ $((w)) -eq "$main" ] || [ $((w)) -eq "$view" ] && continue
    if [ -n "${2:-}" ] && xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY &&
       xprop -id "$w" WM_TRANSIENT_FOR | grep -q "window id"; then
      extra=$((extra + 1))
      continue
    fi
    wmctrl -l
    fail "$1: the window list names a window that is no main window ($w)"
  done
  [ "$(echo "$listed" | wc -w)" -eq $((2 + extra)) ] || { wmctrl -l; fail "$1: the window list lacks a main window"; }
}
# The window on top of the stacking order.
top_window() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | tail -1; }
# The command strip's caption while it is up (21 high, outside the window
# manager), and whether it lies below the frame of window $1 in the X
# stacking order (xwininfo lists the root's children from the top).
caption_up() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q "Height: 21" && echo "$w"; done | head -1; }
caption_below() {
  local caption frame
  caption=$(printf '0x%x' "$(caption_up)")
  frame=$(xwininfo -id "$1" -tree | awk '/Parent window id:/ {print $4}')
  xwininfo -root -children | awk -v c="$caption" -v f="$frame" '
    $1 == f { seen = 1 } $1 == c { exit !seen } END { if (!seen) exit 1 }'
}
two_option_up() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q "Width: 213" && xwininfo -id "$w" | grep -q "Height: 135" && echo "$w"; done | head -1; }

listed_only_main_windows "at the start"

# The pointer rests on the copy icon: its caption comes up, then goes.
xdotool mousemove $((mx + 15)) "$(icon_y 3)"
sleep 0.2
xdotool mousemove $((mx + 17)) "$(icon_y 3)"
sleep 1
listed_only_main_windows "while the strip's caption is shown"
xdotool mousemove $((mx + 200)) $((my + 300))
sleep 0.5
listed_only_main_windows "after the strip's caption"

# A few characters on the text page.
click_at $((mx + 40 + 8 + 16 * 2 + 6)) $((my + 8 + 16 * 2 + 6))
sleep 0.3
xdotool type --delay 60 abc
sleep 0.3

for delay in 0.06 0.15 0.25 0.4; do
  xdotool mousemove $((mx + 15)) "$(icon_y 3)"
  sleep 0.2
  xdotool mousemove $((mx + 17)) "$(icon_y 3)"
  sleep 0.3
  xdotool click 1
  sleep "$delay"
  xdotool click 1
  sleep 1
  option=""
  for _ in $(seq 1 20); do option=$(two_option_up); [ -n "$option" ] && break; sleep 0.1; done
  [ -n "$option" ] || fail "no two-option window after the double click ($delay s apart)"
  top=$(top_window)
  echo "double click $delay s apart: two-option window $option, top of the stacking order $top"
  import -window root "$out-double-click-$delay.png"
  [ $((top)) -eq "$option" ] || fail "the two-option window is not on top after a double click $delay s apart"
  listed_only_main_windows "while the two-option window waits" tools
  # The pointer still rests on the copy icon: its caption stays up, behind
  # the window the program waits on.
  [ -n "$(caption_up)" ] || fail "no caption of the copy icon under the pointer"
  caption_below "$option" || fail "the strip's caption covers the two-option window"
  # The main window activated meanwhile (as by the window manager): the
  # waiting window stays on top.
  xdotool windowactivate "$main"
  sleep 0.5
  [ $(($(top_window))) -eq "$option" ] || fail "the two-option window went behind an activated main window"
  # A press on the desktop answers it.
  xdotool mousemove 1015 760
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.5
  [ -z "$(two_option_up)" ] || fail "the two-option window stayed after a press on the desktop"
done
import -window root "$out.png"
# The desktop had the last press: the main window is activated again first.
click_at $((mx + 300)) $((my + 500))
sleep 0.5
inkmoor_close_main "$main" $((mx + 300)) $((my + 500))
