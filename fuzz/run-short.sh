#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz and runs every target
# for a short time, several at a time; fails when any run has a finding.
#
#   fuzz/run-short.sh [TARGET...]
#
# Settings (environment):
#   FUZZ_SECONDS      time per target (30)
#   FUZZ_JOBS         targets run at the same time (3)
#   FUZZ_BUILD        build folder (build-fuzz beside the sources)
#   SCRIVAN_FUZZ_TREE a data tree to fuzz against, e.g. build-asan/bin of the
#                     test job (a small tree keeps the runs fast); without it
#                     the fuzz build makes its own small tree
# A long run is the same with FUZZ_SECONDS=600 FUZZ_JOBS=6. The corpus of
# every target is kept in FUZZ_BUILD/fuzz/corpus and grows from run to run;
# findings land in FUZZ_BUILD/fuzz/findings, logs in FUZZ_BUILD/fuzz/logs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
jobs="${FUZZ_JOBS:-3}"

bash "$root/scripts/setup.sh" clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCRIVAN_FUZZ=ON -DSCRIVAN_FULL_DATA=OFF >/dev/null
build_targets=(fuzzers)
if [ -z "${SCRIVAN_FUZZ_TREE:-}" ]; then
  build_targets+=(scrivan_data)
  export SCRIVAN_FUZZ_TREE="$build/bin"
fi
cmake --build "$build" --parallel "$(nproc)" --target "${build_targets[@]}"

work="$build/fuzz"
mkdir -p "$work/logs" "$work/findings" "$work/corpus"
rm -rf "$work/seeds"
"$work/scrivan-fuzz-seeds" "$work/seeds"

# Scratch folders of the runs (data tree copies, page files), removed at the end.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/scrivan-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export SCRIVAN_FUZZ_SCRATCH="$scratch"

declare -A max_len
while read -r name len; do max_len[$name]=$len; done < <("$work/scrivan-fuzz-seeds" --list)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${!max_len[@]}"); fi

run_one() {
  local name="$1"
  mkdir -p "$work/corpus/$name"
  rm -f "$work/findings/$name-"*
  if ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=32:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$work/fuzz_$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=25 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/$name-" \
      "$work/corpus/$name" "$work/seeds/$name" >"$work/logs/$name.log" 2>&1; then
    echo ok >"$scratch/$name.status"
  else
    echo failed >"$scratch/$name.status"
  fi
}

running=0
for name in "${targets[@]}"; do
  if [ -z "${max_len[$name]:-}" ]; then echo "fuzz: no target $name" >&2; exit 2; fi
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

# One line per target: executions, coverage, corpus, result.
failed=0
printf '%-20s %12s %8s %8s  %s\n' target executions cov corpus result
for name in $(printf '%s\n' "${targets[@]}" | sort); do
  log="$work/logs/$name.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  line="$(grep -E '^#[0-9]+' "$log" | grep -E 'cov: ' | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")"
  corp="$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$line")"
  result="$(cat "$scratch/$name.status" 2>/dev/null || echo failed)"
  printf '%-20s %12s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${corp:-?}" "$result"
  if [ "$result" != ok ]; then
    failed=1
    echo "---- $name: last lines of $log" >&2
    tail -40 "$log" >&2
    ls "$work/findings/$name-"* 2>/dev/null >&2 || true
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a finding; replay it with $work/fuzz_TARGET FILE, keep it in fuzz/regressions/TARGET/" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
