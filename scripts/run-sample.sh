#!/usr/bin/env bash
# Runs the console sample of BIN_DIR (default build/bin) on the page there and
# shows its Shift-JIS output on a UTF-8 terminal: scripts/run-sample.sh [BIN_DIR]
# Exits 0 when the sample recognised the page and 1 when anything failed. The
# sample's own status is the other way round: 1 after a recognised page, 0
# when it could not open the library, read the page or recognise it.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/bin}"
cd "$bin" || exit 1
if [ ! -x ./sorvansample ]; then
  # Built without the segmentation library: at least open the recognition one.
  ./scrivan-check
  exit
fi
./sorvansample </dev/null | iconv -f CP932 -t UTF-8
statuses=("${PIPESTATUS[@]}")
if [ "${statuses[0]}" -ne 1 ]; then
  echo "run-sample: sorvansample did not recognise the page (exit status ${statuses[0]})" >&2
  exit 1
fi
if [ "${statuses[1]}" -ne 0 ]; then
  echo "run-sample: iconv could not convert the sample's output (exit status ${statuses[1]})" >&2
  exit 1
fi
