#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and a pen whose
# memory holds two pages; runs the upload from the command strip (row
# "アップロード", then "ａｉｒｐｅｎ" in the two-option window), answers the
# erase question, opens the second page from the page browser and checks
# that the handwriting window shows it. Keeps OUTPUT_PREFIX.png.
#   upload_xvfb.sh INKMOOR MEMORY_FILE OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick or
# xwininfo is missing, or when the memory file was not built.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../shell/tests/xvfb_session.sh"
if [ "${1:-}" != "--inside" ]; then
  [ -s "${2:-}" ] || { echo "skipped: no memory file ${2:-}"; exit 77; }
  command -v xwininfo >/dev/null || { echo "skipped: xwininfo is not installed"; exit 77; }
  xvfb_session_reexec "$0" "$@"
fi
program="$2"
memory="$3"
out="$4"

inkmoor_start "$program" "$(printf 'open 1\nidle 5\nupload 1 %s\nerase 1\n' "$memory")"
view=$(find_window "手書き文字") || fail "no handwriting window appeared"
main=$(find_window "認識結果") || fail "no main window appeared"
sleep 0.5
# The main window's client area on the screen (xdotool's geometry counts the
# window manager's frame differently once a window lies above the screen).
read -r mainX mainY < <(client_origin "$main")

# The command strip's row 1 ("アップロード"): the icon 18 pixels right of the
# main window's left edge, 138 below its top, as the layout places the strip.
click_at $((mainX + 17)) $((mainY + 138))
sleep 0.5
# The two-option window FORM5 at screen (132, 174): the first option's text
# ("ａｉｒｐｅｎ") from (64, 42) of its client area.
click_at $((132 + 82)) $((174 + 51))
# The upload writes the pages, then asks whether to erase the pen's memory.
question=$(find_window "データの消去") || fail "no erase question after the upload"
xdotool windowactivate --sync "$question" key --clearmodifiers Return
sleep 0.5
day=$(date +%y%m%d)
pages="$tmp/docs/Scrivan/airpen"
[ -s "$pages/Page$day-0001.dat" ] && [ -s "$pages/Page$day-0002.dat" ] || fail "the upload did not write two pages"

# The page browser PICTURE2 at (112, 24) of the main window shows the airpen
# list: row 0 the date, row 1 (y 178..197) the newest page, 0002.
click_at $((mainX + 112 + 100)) $((mainY + 24 + 185))
sleep 0.8
expect_title "$view" "*airpen アップロード データ*Page$day-0002.dat*" "the second page is not shown"
import -window root "$out.png"

# Off the page browser first: its tracking loop holds the program while the
# pointer is over it, and the close request is acted on when it returns.
inkmoor_close_main "$main" $((mainX + 300)) $((mainY + 560))
echo "upload test passed; screenshot in $out.png"
exit 0
