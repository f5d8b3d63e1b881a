# Sourced by the tests that run inkmoor in real windows under Xvfb:
#   xvfb_session_reexec "$@"     outside Xvfb: skip (exit 77) when a tool is
#                                missing, else run the calling script again
#                                inside xvfb-run with "--inside" first
#   inkmoor_start PROGRAM SCENARIO
#                                openbox, then PROGRAM with a temporary home
#                                and documents folder and the pen scenario
#                                text SCENARIO; sets tmp, wm, pid
#   find_window TITLE_PART       the id of inkmoor's visible window whose
#                                title holds TITLE_PART
#   fail MESSAGE                 screenshot "$out-failed.png", clean up, exit 1
#   inkmoor_session_end          stop openbox, remove the temporary folder
# The calling script sets $out, the prefix of its screenshots.

xvfb_session_reexec() {
  local script="$1"; shift
  for tool in xvfb-run xdotool openbox import; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --inside "$@"
}

inkmoor_start() {
  tmp="$(mktemp -d)"
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  mkdir -p "$tmp/home"
  printf '%s' "$2" >"$tmp/pen.scenario"
  HOME="$tmp/home" XDG_DOCUMENTS_DIR="$tmp/docs" DIGITALPEN_SCENARIO="$tmp/pen.scenario" "$1" &
  pid=$!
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
