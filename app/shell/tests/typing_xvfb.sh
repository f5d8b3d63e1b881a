#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and types into the
# text page through the window system's key events: a click in a cell of the
# text page, then "abc", BackSpace, Left, "x" typed with xdotool. The text
# page is then copied to the clipboard as text (the command strip's copy,
# text mode) and read back with xclip: "ａｘｂ" in full width is expected. A
# screenshot OUTPUT_PREFIX.png stays in the build folder.
#   typing_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo
# or xclip is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo xclip" "$@"

inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_main

# Cell (3, 2) of the text page: canvas (48..63, 32..47), shown 8 pixels on
# (scroll -8, -8) right of the 40-pixel command strip. The first press may
# only complete the window's activation; the second puts the caret there.
click_at $((mx + 40 + 8 + 48 + 4)) $((my + 8 + 32 + 4))
sleep 0.3
click_at $((mx + 40 + 8 + 48 + 4)) $((my + 8 + 32 + 4))
sleep 0.3
xdotool type --delay 60 abc
xdotool key --delay 60 BackSpace Left
xdotool type --delay 60 x
sleep 0.5
import -window root "$out.png"

copy_text_page "$out-clipboard.txt"
got=$(sed 's/　//g; s/ //g' "$out-clipboard.txt" | tr -d '\r\000' | grep -v '^$')
[ "$got" = "ａｘｂ" ] || fail "the clipboard holds \"$got\", not ａｘｂ"

inkmoor_close_main "$main" $((mx + 300)) $((my + 500))
