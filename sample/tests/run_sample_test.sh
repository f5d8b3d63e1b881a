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
# A page file of more records than the application takes fails as a missing
# one: the same message, the same exit code, nothing read. Stray bytes after
# the last whole record do not count: a page of as many records as it takes
# and 3 stray bytes is read (its records of zeros are then refused by the
# page call as inconsistent point codes, -4).
if [ -x "$bin/sorvansample" ]; then
  sample="$(cd "$bin" && pwd)/sorvansample"
  mkdir "$tmp/missing" "$tmp/large" "$tmp/stray"
  truncate -s $((6 * 500002)) "$tmp/large/Page079999-0001.dat"
  truncate -s $((6 * 500001 + 3)) "$tmp/stray/Page079999-0001.dat"
  run() { (cd "$1" && "$sample" </dev/null | iconv -f CP932 -t UTF-8; echo "status ${PIPESTATUS[0]}"); }
  missing="$(run "$tmp/missing")"
  [ "$missing" = "$(printf 'テストデータが在りません。\nstatus 0')" ] || fail "no page file: $missing"
  [ "$(run "$tmp/large")" = "$missing" ] || fail "a page file too large: $(run "$tmp/large")"
  stray="$(run "$tmp/stray")"
  [ "$stray" = "$(printf '文字認識エラー\n-4\nstatus 0')" ] || fail "a page with stray bytes: $stray"
fi
echo "ok"
