#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox and drives it as a
# person would: tablet input from the tool strip's クリック＆ドラッグ submenu,
# a page of two known lines written with the mouse (the strokes of a page
# made by pagegen, drawn as mouse drags in the handwriting window), 認識 on
# the tool strip, a look at the text page. With the export commands built
# (--with-export) the text page is then copied to the clipboard as text and
# read back with xclip, and saved as a PNG picture through the save dialog;
# a save into /proc is refused in a box, after which the dialog opens again
# and saves "memo" as memo.bmp. Screenshots OUTPUT_PREFIX-*.png stay in the
# build folder.
#   recognise_xvfb.sh INKMOOR PAGE.dat EXPECTED.txt OUTPUT_PREFIX [--with-export]
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick, xwininfo
# or xclip is missing, when the page was not built, or when the program
# folder has no recognition data tree.
set -u
. "$(dirname "$0")/xvfb_session.sh"
if [ "${1:-}" != "--inside" ]; then
  [ -s "${2:-}" ] || { echo "skipped: no page ${2:-}"; exit 77; }
  [ -d "$(dirname "${1:-}")/その他テーブル" ] || { echo "skipped: no recognition data tree"; exit 77; }
  xvfb_require xwininfo xclip od
  xvfb_session_reexec "$0" "$@"
fi
program="$2"
page="$3"
expected="$4"
out="$5"
with_export="${6:-}"
mkdir -p "$(dirname "$out")"
rm -f "$out"-*.png

# The two-option window FORM5 draws its caption itself; its window title is
# the program's name, as that of the command strip's caption window FORM6,
# which is far smaller: the largest such visible window.
find_choice_window() {
  for _ in $(seq 1 50); do
    best=$(for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = inkmoor ] || continue
      xwininfo -id "$w" | awk -v w="$w" '/Width:/ {a = $2} /Height:/ {b = $2} END {print a * b, w}'
    done | sort -n | tail -1 | awk '$1 > 10000 {print $2}')
    [ -n "$best" ] && { echo "$best"; return 0; }
    sleep 0.1
  done
  return 1
}

inkmoor_start "$program" $'open 1\nidle 5\n'
inkmoor_show_view
echo "handwriting window's client area at $vx,$vy"

# The tool strip PICTURE3 along the top of the handwriting window:
# クリック＆ドラッグ spans x 176..282, 認識 x 4..49, both y 1..25. The
# submenu opens below the strip; T chooses タブレット入力(&T).
click_at $((vx + 229)) $((vy + 12))
sleep 0.5
xdotool key t
sleep 0.5
case "$(xdotool getwindowname "$view")" in
  *"Tablet 入力"*) ;;
  *) fail "tablet input was not chosen from the tool strip" ;;
esac

# The page's strokes as mouse drags: in tablet input the client point
# (x + 8, y + 36) writes the page point (x, y) (the view starts scrolled
# to -8, -8 below the 28-pixel strip).
drags="$(mktemp)"
od -An -v -t d2 -w6 "$page" | awk -v ox=$((vx + 8)) -v oy=$((vy + 36)) '
  NF == 3 {
    x = ox + $2; y = oy + $3
    if ($1 == 1) printf "mousemove %d %d sleep 0.05 mousedown 1 sleep 0.02", x, y
    else if ($1 == 2) printf " mousemove %d %d sleep 0.01", x, y
    else if ($1 == 3) printf " mousemove %d %d sleep 0.02 mouseup 1 sleep 0.05\n", x, y
  }' >"$drags"
strokes=$(wc -l <"$drags")
echo "writing $strokes strokes"
while read -r line; do
  # shellcheck disable=SC2086
  xdotool $line
done <"$drags"
rm -f "$drags"
sleep 0.5
records=$(($(stat -c %s "$work") / 6))
echo "work file: $records records"
[ "$records" -gt 100 ] || fail "the strokes did not reach the work file"
import -window root "$out-written.png"

# 認識 on the tool strip.
click_at $((vx + 25)) $((vy + 12))
sleep 2
xdotool windowactivate --sync "$main"
sleep 0.5
import -window root "$out-recognised.png"
# The text page shows characters: its part right of the command strip is
# no longer plain paper.
read -r mx my < <(client_origin "$main")
colours=$(import -window root -crop "300x80+$((mx + 40 + 16))+$((my + 16))" -format %k info:)
echo "colours in the text page's first lines: $colours"
[ "$colours" -gt 2 ] || fail "no characters on the text page"

if [ "$with_export" = "--with-export" ]; then
  # The command strip PICTURE1 lies 92 pixels below the main window's
  # client top; row r's icon is centred at y = 92 + 18 + 28 r, x = 17.
  # Row 3 copies to the clipboard; the two-option window's first option
  # (text) lies at (64, 41) of its client area, the second (picture) at
  # (64, 69).
  click_at $((mx + 17)) $((my + 92 + 18 + 28 * 3))
  choice=$(find_choice_window) || fail "no copy mode window"
  read -r cx cy < <(client_origin "$choice")
  click_at $((cx + 80)) $((cy + 48))
  sleep 1
  xclip -selection clipboard -o -t UTF8_STRING >"$out-clipboard.txt" 2>/dev/null ||
    fail "nothing on the clipboard"
  echo "clipboard:"; cat "$out-clipboard.txt"; echo
  # Blanks (also the full-width one), CR and the final 0 byte aside, the
  # clipboard holds the expected lines.
  got=$(sed 's/　//g; s/ //g' "$out-clipboard.txt" | tr -d '\r\000' | grep -v '^$')
  want=$(grep -v '^$' "$expected")
  [ "$got" = "$want" ] || fail "the clipboard holds other text than $(echo "$want" | tr '\n' ' ')"

  # Row 4 saves; the second option is the picture; the path is typed into
  # the save dialog.
  save_picture_as() {
    click_at $((mx + 17)) $((my + 92 + 18 + 28 * 4))
    choice=$(find_choice_window) || fail "no save mode window"
    read -r cx cy < <(client_origin "$choice")
    click_at $((cx + 80)) $((cy + 76))
    dialog=$(find_window "名前を付けて保存") || fail "no save dialog ($2)"
    sleep 0.5
    xdotool windowactivate --sync "$dialog" key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Return
  }
  picture="$tmp/page.png"
  save_picture_as "$picture" "first"
  for _ in $(seq 1 50); do [ -s "$picture" ] && break; sleep 0.1; done
  [ -s "$picture" ] || fail "the picture was not saved"
  identify "$picture" || fail "the saved picture does not open"
  cp "$picture" "$out-saved.png"
  [ "$(identify -format %k "$picture")" -gt 1 ] || fail "the saved picture is blank"
  # The picture is the ink's box: 16 pixels a character cell.
  cols=$(grep -v '^$' "$expected" | while read -r l; do printf '%s' "$l" | LC_ALL=C.UTF-8 wc -m; done | sort -n | tail -1)
  rows=$(grep -c -v '^$' "$expected")
  size=$(identify -format %wx%h "$picture")
  [ "$size" = "$((16 * cols))x$((16 * rows))" ] || fail "the saved picture is $size, not the text's cells"
  import -window root "$out-exported.png"

  # A save into /proc is refused in a box; the next save dialog opens (in
  # the home folder, never in /proc, whose files would hang it), and a name
  # typed without an extension gets the chosen type's (bitmap first).
  save_picture_as /proc/page.png "into /proc"
  box=$(find_window "ファイル書き込みエラー") || fail "no box for a save into /proc"
  import -window root "$out-refused.png"
  xdotool windowactivate --sync "$box" key Return
  sleep 0.5
  save_picture_as "$tmp/memo" "after a refused /proc path"
  for _ in $(seq 1 50); do [ -s "$tmp/memo.bmp" ] && break; sleep 0.1; done
  [ -s "$tmp/memo.bmp" ] || fail "\"memo\" under the bitmap type was not saved as memo.bmp"
  [ ! -e "$tmp/memo" ] || fail "\"memo\" was saved without its extension"
else
  echo "the export commands are not built: copy and save not checked"
fi

inkmoor_close_main "$main" $((mx + 300)) $((my + 500))
echo "recognise test passed; screenshots in $out-*.png"
exit 0
