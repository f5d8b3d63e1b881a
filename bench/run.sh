#!/usr/bin/env bash
# Runs every benchmark: single characters side by side with zinnia, library
# open, inkmoor's start-up and idle, pages through Sorvan_Exe (and large pages
# by the order they were written in), inkmoor's recognise command on the same
# pages, cost growth.
# Installs what is missing (zinnia, its Debian model), builds Release into build-bench, and writes
# the tables to the console and to build-bench/bench-data/results.md.
#
#   bash bench/run.sh [all|train]      (train: only the retrained zinnia model)
#
# Settings (environment):
#   BENCH_CHARS=1500   characters of the like-for-like comparison ("all": every
#                      character of the data tree; zinnia's training time grows
#                      with the square of the count, about two hours for all)
#   BENCH_TRAIN_JOBS=4 zinnia trainings run side by side
#   BENCH_CPU=1        the core the timed runs are pinned to
#   BENCH_PAGES=8      generated pages
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
stage="${1:-all}"
build="$root/build-bench"
work="$build/bench-data"
chars_wanted="${BENCH_CHARS:-1500}"
jobs="${BENCH_TRAIN_JOBS:-4}"
cpu="${BENCH_CPU:-1}"
pages="${BENCH_PAGES:-8}"
tegaki=/usr/share/tegaki/models/zinnia/handwriting-ja.model

bash "$root/scripts/setup.sh" libzinnia-dev zinnia-utils tegaki-zinnia-japanese
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4

bin="$build/bin"
bench="$build/bench"
zip="$(sed -n 's/^SCRIVAN_KANJIVG_ZIP:FILEPATH=//p' "$build/CMakeCache.txt")"
[ -f "$zip" ] || zip="$build/kanjivg/kanjivg-main.zip"
mkdir -p "$work/sets" "$work/zinnia" "$work/pages"

# ---- the retrained zinnia model, cached by the hash of its training files ----
count="$chars_wanted"
[ "$count" = all ] && count=0
tag="$chars_wanted"
zdir="$work/zinnia"
"$bench/scrivan-bench" chars --kanjivg "$zip" --count "$count" --out "$zdir/chars-$tag.txt"
for ((i = 0; i < jobs; i++)); do
  "$bench/scrivan-bench" train-file --kanjivg "$zip" --chars "$zdir/chars-$tag.txt" --part "$i/$jobs" \
    --out "$zdir/train-$tag.part$i.s" &
done
wait
hash="$( (cat "$zdir"/train-"$tag".part*.s; echo "$jobs") | sha256sum | cut -d' ' -f1)"
model="$zdir/retrained-$tag.model"
if [ -f "$model" ] && [ "$(cat "$model.sha256" 2>/dev/null)" = "$hash" ]; then
  echo "bench: the retrained zinnia model of $tag characters is up to date"
else
  echo "bench: training zinnia on the training variants of $tag characters ($jobs parts)"
  start=$(date +%s)
  for ((i = 0; i < jobs; i++)); do
    zinnia_learn "$zdir/train-$tag.part$i.s" "$zdir/model-$tag.part$i" >"$zdir/learn-$tag.part$i.log" 2>&1 &
  done
  wait
  # Each part trained its own characters against every record; together,
  # without the placeholder class of the other characters, they are the model.
  cat "$zdir"/model-"$tag".part*.txt | grep -v '^__other__ ' | LC_ALL=C sort -s -k1,1 >"$zdir/retrained-$tag.txt"
  zinnia_convert "$zdir/retrained-$tag.txt" "$model" >/dev/null
  echo "$hash" >"$model.sha256"
  echo "$(($(date +%s) - start))" >"$model.seconds"
  echo "bench: trained in $(cat "$model.seconds") s"
fi
rm -f "$zdir"/train-"$tag".part*.s
[ "$stage" = train ] && exit 0

# ---- our tree of exactly the characters zinnia was retrained on ----
same=()
if [ "$count" != 0 ]; then
  "$build/tools/databuild/scrivan-databuild" --kanjivg "$zip" --out "$work/tree-$tag/" --chars "$zdir/chars-$tag.txt" \
    --threads "$(nproc)" --quiet
  same=(--same-data "$work/tree-$tag")
fi

# ---- held-out sets and pages ----
for s in mild strong joined; do
  "$bin/scrivan-eval" --write-variants --kanjivg "$zip" --strength "$s" --out "$work/sets/$s.jsonl"
done
for ((p = 1; p <= pages; p++)); do
  "$build/tools/pagegen/pagegen" --kanjivg "$zip" --text "$root/bench/page_text.txt" --seed "$p" \
    --out "$work/pages/page-$p.dat" >/dev/null
done

results="$work/results.md"
{
  echo "## Benchmarks"
  echo
  echo "Measured $(date -u +%Y-%m-%d) on $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores," \
    "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(. /etc/os-release && echo "$PRETTY_NAME");" \
    "Release build, timed runs pinned to one core."
  echo
} >"$results"

"$bench/scrivan-bench" open --data "$bin" --repeat 7 --markdown "$results"
"$bench/inkmoor-bench-startup" --program "$bin" --repeat 7 --markdown "$results"
"$bench/scrivan-bench-pages" --data "$bin" --cpu "$cpu" --markdown "$results" "$work"/pages/page-*.dat
"$build/tools/pagegen/pagegen" --kanjivg "$zip" --text "$root/bench/page_text.txt" --seed 1 \
  --out "$work/pages/layout.dat" --truth "$work/pages/layout.tsv" >/dev/null
"$bench/scrivan-bench-layout" --data "$bin" --cpu "$cpu" --page "$work/pages/layout.dat" \
  --truth "$work/pages/layout.tsv" --records 100000 --records 500000 --markdown "$results"
taskset -c "$cpu" "$bench/inkmoor-bench-recognise" --program "$bin" --markdown "$results" "$work"/pages/page-*.dat
taskset -c "$cpu" "$bench/scrivan-bench-growth" --data "$bin" --set "$work/sets/mild.jsonl" --markdown "$results" \
  --benchmark_min_time=0.2
{
  echo "Zinnia retrained with zinnia_learn on exactly the training variants of the data tree of $tag characters" \
    "(trained in $(cat "$model.seconds") s with $jobs trainings side by side); the Debian tegaki model as it comes."
  echo
} >>"$results"
"$bench/scrivan-bench" single --data "$bin" "${same[@]}" --chars "$zdir/chars-$tag.txt" --cpu "$cpu" \
  --set mild="$work/sets/mild.jsonl" --set strong="$work/sets/strong.jsonl" --set joined="$work/sets/joined.jsonl" \
  --retrained "$model" --tegaki "$tegaki" --markdown "$results" --summary "$work/summary.txt"
echo
echo "bench: tables in $results"
cat "$work/summary.txt"
