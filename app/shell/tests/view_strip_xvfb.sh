#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox, maximises the
# handwriting window and opens and dismisses a popup menu on it (the
# right-button menu of the page), as 認識 and the tool strip's submenus do:
# the tool strip must show its picture over its whole width (1024 pixels,
# the screen's), also where it lies beyond the window's first width, before
# and after the popup. A screenshot OUTPUT_PREFIX.png stays in the build
# folder.
#   view_strip_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo
# or wmctrl is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo wmctrl" "$@"

inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_show_view
wmctrl -i -r "$view" -b add,maximized_vert,maximized_horz
sleep 1
read -r vx vy < <(client_origin "$view")
# The strip's picture is the same colour along a row right of its buttons:
# compare a point within the window's first 540 pixels with points beyond.
strip_row() {
  for x in 500 700 1000; do
    import -window root -crop "1x1+$((vx + x))+$((vy + 14))" -format '%[hex:p] ' info:
  done
}
before=$(strip_row)
echo "strip row at x 500, 700, 1000 after the maximise: $before"
set -- $before
[ "$1" = "$2" ] && [ "$1" = "$3" ] || fail "the maximised window's strip is not whole"

xdotool mousemove $((vx + 500)) $((vy + 300))
sleep 0.3
xdotool click 3
sleep 0.5
xdotool key Escape
sleep 0.5
import -window root "$out.png"
after=$(strip_row)
echo "after the popup: $after"
[ "$after" = "$before" ] || fail "the strip changed beyond the window's first width after the popup"

inkmoor_close_main "$main" $((vx + 500)) $((vy + 300))
echo "view strip test passed; screenshot in $out.png"
exit 0
