#!/usr/bin/env bash
# The main job: set up, build everything into build/bin and run it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
# Exits 0 when the sample recognised the page, non-zero when anything failed.
bash "$root/scripts/run-sample.sh" "$root/build/bin"
# Then the handwriting application, when there is a display to show it on;
# it runs on by itself (close its main window to end it). Without a display
# there is nothing more to do.
if [ -n "${DISPLAY:-}" ]; then
  nohup "$root/build/bin/inkmoor" >/dev/null 2>&1 &
  echo "main: inkmoor started on display $DISPLAY (pid $!); see \"Using inkmoor\" in README.md"
fi
