#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox on a data folder as
# users leave it: the Technote folder is a symbolic link to a folder
# elsewhere that holds a page, and a folder stands where the sample page
# airpen/Page070601-0001.dat is copied. Both windows must come up without a
# box; the linked page is then opened from the page browser's Technote list.
# Keeps OUTPUT_PREFIX.png.
#   odd_folders_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick or
# xwininfo is missing.
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo" "$@"
samples="$(dirname "$program")"

prepare() {
  mkdir -p "$1/Scrivan/airpen/Page070601-0001.dat" "$tmp/elsewhere"
  cp "$samples/Page070531-0001.dat" "$tmp/elsewhere/Page991231-0001.dat" || fail "no TechNote sample page"
  ln -s "$tmp/elsewhere" "$1/Scrivan/Technote"
}

inkmoor_start "$program" $'open 1\nidle 5\n' prepare
view=$(find_window "手書き文字") || fail "no handwriting window appeared"
main=$(find_window "認識結果") || fail "no main window appeared"
sleep 0.5
for title in ":Bug" "フォルダ エラー"; do
  xdotool search --all --onlyvisible --pid "$pid" --name "$title" >/dev/null 2>&1 && fail "a \"$title\" box came up"
done
[ -d "$tmp/docs/Scrivan/airpen/Page070601-0001.dat" ] || fail "the folder in place of the sample page is gone"
[ -s "$tmp/elsewhere/Page070531-0001.dat" ] || fail "the TechNote samples did not reach the linked folder"
read -r mainX mainY < <(client_origin "$main")

# The command strip's row 0 shows the page browser PICTURE2 at (112, 24) of
# the main window; its Technote tab label lies at (40, 48); the list's row 1
# (y 178..197) holds the newest page, the one of the linked folder.
click_at $((mainX + 17)) $((mainY + 110))
sleep 0.5
click_at $((mainX + 112 + 100)) $((mainY + 24 + 55))
sleep 0.5
click_at $((mainX + 112 + 100)) $((mainY + 24 + 185))
sleep 0.8
expect_title "$view" "*$tmp/docs/Scrivan/Technote/Page991231-0001.dat*" "the page of the linked folder is not shown"
import -window root "$out.png"

inkmoor_close_main "$main" $((mainX + 300)) $((mainY + 560))
echo "odd folders test passed; screenshot in $out.png"
exit 0
