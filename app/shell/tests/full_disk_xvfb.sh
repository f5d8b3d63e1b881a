#!/usr/bin/env bash
# Starts inkmoor in real windows under Xvfb with openbox from a program
# folder on a small disk of its own (a tmpfs that also holds the data
# folder), writes a stroke with the mouse in tablet input, fills the disk,
# and writes long strokes until one cannot be stored: a box says so, the
# program goes on, and the handwriting window shows what it showed before
# that stroke (what is shown is what is stored). With room again a stroke
# is stored and the 保存 icon saves the page, which reads back whole (the
# work file's bytes). Keeps OUTPUT_PREFIX.png (the box).
#   full_disk_xvfb.sh INKMOOR OUTPUT_PREFIX
# Exits 77 (skipped) when xvfb-run, xdotool, openbox, ImageMagick or
# xwininfo is missing, or when no tmpfs can be mounted here (not root).
set -u
. "$(dirname "$0")/xvfb_session.sh"
xvfb_script_begin "xwininfo compare strip" "$@"

bin="$(dirname "$program")"
[ -d "$bin/その他テーブル" ] || { echo "skipped: no recognition data tree"; exit 77; }

# The disk: the program (stripped, so that it takes little room), links to
# the rest of the program folder, and the documents folder.
mnt="$(mktemp -d)"
pages=$(du -cbL "$bin"/Page*.dat 2>/dev/null | tail -1 | cut -f1)
strip -o "$mnt.inkmoor" "$program" || { rmdir "$mnt"; echo "skipped: cannot strip the program"; exit 77; }
size=$(( ($(stat -c %s "$mnt.inkmoor") + ${pages:-0} + 512 * 1024) / 1024 ))
if ! mount -t tmpfs -o "size=${size}k,mode=0755" tmpfs "$mnt" 2>/dev/null; then
  rm -f "$mnt.inkmoor"; rmdir "$mnt"
  echo "skipped: cannot mount a tmpfs here"
  exit 77
fi
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  sleep 0.2
  umount -l "$mnt" 2>/dev/null
  rmdir "$mnt" 2>/dev/null
  rm -f "$mnt.inkmoor"
}
trap cleanup EXIT
mkdir "$mnt/bin" "$mnt/docs"
mv "$mnt.inkmoor" "$mnt/bin/inkmoor"
for name in libSorvan.so libScrivanEx.so libDigitalPen.so kesigomu.ico caret.bmp \
            その他テーブル 文字認識ライブラリ ニューラルネット 手書き文字ﾃﾞｰﾀﾌｧｲﾙ "$bin"/Page*.dat; do
  name="$(basename "$name")"
  [ -e "$bin/$name" ] && ln -s "$bin/$name" "$mnt/bin/$name"
done
echo "a disk of ${size} kB at $mnt"

documents_on_disk() { ln -s "$mnt/docs" "$1"; }
inkmoor_start "$mnt/bin/inkmoor" $'open 1\nidle 5\n' documents_on_disk
inkmoor_show_view
echo "handwriting window's client area at $vx,$vy"
tablet="$mnt/docs/Scrivan/Tablet"
[ -d "$tablet" ] || fail "no tablet folder on the disk"

# Tablet input from the tool strip's クリック＆ドラッグ submenu.
click_at $((vx + 229)) $((vy + 12))
sleep 0.5
xdotool key t
sleep 0.5

# The page area right of the main window, below the tool strip.
eval "$(xdotool getwindowgeometry --shell "$view")"
left=$((vx + WIDTH - 300)); top=$((vy + 60))
shot() {
  xdotool windowactivate --sync "$view"
  sleep 0.5
  import -window root -crop "280x300+$left+$top" "$1"
}
stroke() {  # a zigzag of $1 moves starting $2 pixels below the top
  local moves="" i
  for i in $(seq 1 "$1"); do
    moves+=" mousemove $((left + 20 + (i * 7) % 240)) $((top + $2 + i / 35)) sleep 0.004"
  done
  xdotool mousemove $((left + 20)) $((top + $2)) sleep 0.1 mousedown 1 sleep 0.05
  # shellcheck disable=SC2086  # one word an argument
  xdotool $moves
  xdotool sleep 0.05 mouseup 1
  sleep 0.8
}

stroke 20 10
stored=$(stat -c %s "$work")
echo "first stroke: $stored bytes stored"
[ "$stored" -gt 0 ] || fail "the first stroke did not reach the work file"

# The disk full; long strokes until one does not fit the work file's last block.
cat /dev/zero >"$mnt/filler" 2>/dev/null
box=""
for attempt in 1 2 3 4; do
  shot "$out-before.png"
  before_bytes=$(stat -c %s "$work")
  stroke 400 $((40 + 60 * attempt))
  box=$(find_window "書き込みエラー") && break
  box=""
  echo "long stroke $attempt stored: $before_bytes -> $(stat -c %s "$work") bytes"
done
[ -n "$box" ] || fail "no box for a stroke on the full disk"
import -window root "$out.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended on the full disk"
after_bytes=$(stat -c %s "$work")
echo "refused stroke: the work file stays at $after_bytes bytes"
[ "$after_bytes" -eq "$before_bytes" ] || fail "the work file changed: $before_bytes -> $after_bytes"
xdotool windowactivate --sync "$box" key Return
sleep 0.5
find_window "書き込みエラー" >/dev/null 2>&1 && fail "the box stayed"
shot "$out-after.png"
differ=$(compare -metric AE "$out-before.png" "$out-after.png" null: 2>&1)
differ="${differ%% *}"
echo "pixels that differ from the page before the refused stroke: $differ"
[ "$differ" = 0 ] || fail "the page on screen is not the page stored"

# Room again: a stroke is stored and the page saved reads back whole.
rm -f "$mnt/filler"
stroke 20 260
grown=$(stat -c %s "$work")
[ "$grown" -gt "$after_bytes" ] || fail "the stroke after room was made was not stored"
click_at $((vx + 388)) $((vy + 12))
sleep 1
page=$(ls "$tablet"/Page*.dat 2>/dev/null | grep -v '/Page0705\|/Page0706' | head -1)
[ -n "$page" ] || fail "no page saved"
echo "saved $page: $(stat -c %s "$page") bytes, the work file $grown"
cmp -s "$page" "$work" || fail "the saved page is not the work file"
[ $((grown % 6)) -eq 0 ] || fail "the saved page holds a partial record"
rm -f "$out-before.png" "$out-after.png"

inkmoor_close_main "$main" $((left + 100)) $((top + 10))
echo "full disk test passed; screenshot in $out.png"
exit 0
