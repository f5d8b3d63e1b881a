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
# A page file larger than the application takes fails as a missing one:
# the same message, the same exit code, nothing read.
if [ -x "$bin/sorvansample" ]; then
  sample="$(cd "$bin" && pwd)/sorvansample"
  mkdir "$tmp/missing" "$tmp/large"
  truncate -s $((6 * 500001 + 1)) "$tmp/large/Page079999-0001.dat"
  missing="$(cd "$tmp/missing" && "$sample" </dev/null | iconv -f CP932 -t UTF-8; echo "status ${PIPESTATUS[0]}")"
  large="$(cd "$tmp/large" && "$sample" </dev/null | iconv -f CP932 -t UTF-8; echo "status ${PIPESTATUS[0]}")"
  [ "$missing" = "$(printf 'テストデータが在りません。\nstatus 0')" ] || fail "no page file: $missing"
  [ "$large" = "$missing" ] || fail "a page file too large: $large"
fi
echo "ok"
