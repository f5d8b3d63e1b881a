#!/usr/bin/env bash
# The main job's run of the console sample (scripts/run-sample.sh): success
# after a recognised page, failure whenever the sample did not recognise it.
# run_sample_test.sh RUN_SAMPLE_SCRIPT BIN_DIR
set -u
script="$1"
bin="$2"
fail() { echo "FAIL: $*"; exit 1; }

out="$(bash "$script" "$bin")" || fail "the sample on the built page: exit status $?"
grep -q "行数" <<<"$out" || fail "no line count in the output: $out"

# Stand-ins for a sample that failed: it ends with 0 when it cannot open the
# library, read the page or recognise it; or it crashes.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for body in 'exit 0' 'kill -SEGV $$' 'exit 2'; do
  printf '#!/bin/sh\n%s\n' "$body" >"$tmp/sorvansample"
  chmod +x "$tmp/sorvansample"
  if bash "$script" "$tmp" >/dev/null 2>&1; then fail "a sample that did '$body' counted as a success"; fi
done
echo "ok"
