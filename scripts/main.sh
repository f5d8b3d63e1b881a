#!/usr/bin/env bash
# The main job: set up, build everything into build/bin and run it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
cd "$root/build/bin"
if [ -x ./sorvansample ]; then
  # The sample prints Shift-JIS; show it on a UTF-8 terminal.
  ./sorvansample </dev/null | iconv -f CP932 -t UTF-8
else
  ./scrivan-check
fi
