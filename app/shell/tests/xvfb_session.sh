# Sourced by the tests that run inkmoor in real windows under Xvfb:
#   xvfb_require TOOL...         skip (exit 77) unless every TOOL is installed
#   xvfb_session_reexec "$@"     outside Xvfb: skip (exit 77) when a tool is
#                                missing, else run the calling script again
#                                inside xvfb-run with "--inside" first
#   xvfb_script_begin "TOOLS" "$@"
#                                both for a script run as SCRIPT INKMOOR
#                                OUTPUT_PREFIX, then (inside) sets program
#                                and out and makes out's folder
#   inkmoor_start PROGRAM SCENARIO [PREPARE]
#                                openbox, then PROGRAM with a temporary home
#                                and documents folder and the pen scenario
#                                text SCENARIO (none when it is empty: the
#                                pen is not connected, a box asks whether to
#                                go on with the mouse); sets tmp, wm, pid and work
#                                (the path of the program's work file).
#                                PREPARE, a function, is called first with
#                                the documents folder (not made yet)
#   find_window TITLE_PART       the id of inkmoor's visible window whose
#                                title holds TITLE_PART
#   inkmoor_show_view            finds the handwriting and the main window
#                                and brings the first up; sets view, main and
#                                vx, vy (the screen point of the handwriting
#                                window's client area's upper-left corner)
#   fail MESSAGE                 screenshot "$out-failed.png", clean up, exit 1
#   inkmoor_expect_end WHAT      fails unless the program ends with exit code
#                                0 and its work file gone (WHAT says when in
#                                the message), and ends the session
#   inkmoor_close_main MAIN X Y  moves the pointer to the screen point X, Y
#                                (off every tracked strip and browser),
#                                closes the main window MAIN and
#                                expects the end as inkmoor_expect_end does
#   inkmoor_session_end          stop openbox, remove the temporary folder
#   expect_title WINDOW GLOB MESSAGE
#                                prints the window's title; fails with
#                                MESSAGE unless it matches the pattern GLOB
#   client_origin WINDOW         "X Y": the screen point of the window's
#                                client area's upper-left corner (xwininfo)
#   click_at X Y                 moves to the screen point in two steps (the
#                                program tracks the pointer by polling) and
#                                clicks the left button
#   inkmoor_main                 waits for the main window and activates it;
#                                sets main and its client origin mx, my
#   copy_text_page FILE          the command strip's copy (row 3), text
#                                mode: the text page to the clipboard, and
#                                the clipboard's text into FILE
#   wait_for SECONDS COMMAND...  polls COMMAND every 50 ms until it
#                                succeeds; false after SECONDS
#   windows_of_program           how many windows of the program are shown
#   menu_up, menu_gone           whether a popup menu is up: more windows
#                                shown than $base, the count without it
# The calling script sets $out, the prefix of its screenshots.

# The start of a test script run as SCRIPT INKMOOR OUTPUT_PREFIX: outside a
# session it checks the tools named in TOOLS (one word, blank-separated)
# and runs the script again inside one; inside it sets $program and $out
# and makes the screenshots' folder.
#   xvfb_script_begin "TOOLS" "$@"
xvfb_script_begin() {
  local tools="$1"; shift
  if [ "${1:-}" != "--inside" ]; then
    # shellcheck disable=SC2086  # one word a tool
    xvfb_require $tools
    xvfb_session_reexec "$0" "$@"
  fi
  program="$2"
  out="$3"
  mkdir -p "$(dirname "$out")"
}

xvfb_require() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

xvfb_session_reexec() {
  local script="$1"; shift
  xvfb_require xvfb-run xdotool openbox import
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --inside "$@"
}

inkmoor_start() {
  tmp="$(mktemp -d)"
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  mkdir -p "$tmp/home"
  local scenario=""
  if [ -n "$2" ]; then
    printf '%s' "$2" >"$tmp/pen.scenario"
    scenario="$tmp/pen.scenario"
  fi
  [ -n "${3:-}" ] && "$3" "$tmp/docs"
  HOME="$tmp/home" XDG_DOCUMENTS_DIR="$tmp/docs" DIGITALPEN_SCENARIO="$scenario" "$1" &
  pid=$!
  work="$(dirname "$1")/\$\$tempairAtab"
}

inkmoor_show_view() {
  view=$(find_window "手書き文字") || fail "no handwriting window appeared"
  main=$(find_window "認識結果") || fail "no main window appeared"
  sleep 0.5
  # The main window covers part of the handwriting window: bring that one up.
  xdotool windowactivate --sync "$view"
  sleep 0.3
  read -r vx vy < <(client_origin "$view")
}

find_window() {
  for _ in $(seq 1 100); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      xdotool getwindowname "$w" 2>/dev/null | grep -qF "$1" && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

inkmoor_expect_end() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  [ -e "$work" ] && fail "$1: the work file is still there"
  inkmoor_session_end
}

inkmoor_close_main() {
  xdotool mousemove "$2" "$3"
  sleep 0.3
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
  inkmoor_expect_end "after the close"
}

inkmoor_session_end() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${tmp:-}" ] && rm -rf "$tmp"
}

fail() {
  echo "FAIL: $*"
  import -window root "$out-failed.png" 2>/dev/null
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  inkmoor_session_end
  exit 1
}

expect_title() {
  local title
  title=$(xdotool getwindowname "$1")
  echo "window title: $title"
  # shellcheck disable=SC2254  # the pattern is meant as a pattern
  case "$title" in
    $2) ;;
    *) fail "$3" ;;
  esac
}

client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

click_at() {
  xdotool mousemove $(($1 - 2)) $(($2 - 1))
  sleep 0.2
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
}

inkmoor_main() {
  main=$(find_window "認識結果") || fail "no main window appeared"
  sleep 0.5
  xdotool windowactivate --sync "$main"
  sleep 0.3
  read -r mx my < <(client_origin "$main")
  echo "main window's client area at $mx,$my"
}

copy_text_page() {
  # Row 3 (PICTURE1 at client y 92); the two-option window (borderless,
  # its caption drawn inside, at screen 132, 174 as its description places
  # it) offers text first.
  click_at $((mx + 17)) $((my + 92 + 18 + 28 * 3))
  sleep 0.8
  click_at $((132 + 80)) $((174 + 48))
  sleep 1
  xclip -selection clipboard -o -t UTF8_STRING >"$1" 2>/dev/null || fail "nothing on the clipboard"
  echo "clipboard:"; cat "$1"; echo
}

wait_for() {
  local seconds="$1"; shift
  for _ in $(seq 1 $((seconds * 20))); do "$@" && return 0; sleep 0.05; done
  return 1
}

windows_of_program() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_up() { [ "$(windows_of_program)" -gt "$base" ]; }
menu_gone() { [ "$(windows_of_program)" -le "$base" ]; }
