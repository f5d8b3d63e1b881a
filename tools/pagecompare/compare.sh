#!/usr/bin/env bash
# Page-for-page comparison of the segmentation of this tree against earlier
# builds, both engines, over a matrix of generated pages.
#
#   bash tools/pagecompare/compare.sh [--builds "REV ..."] [--matrix standard|ways|all] [--jobs N]
#                                     [--current BUILD_DIR] [--out DIR] [--reuse]
#
# Each earlier build REV (default: e4187b6 78cf6ef) is checked out with `git
# worktree` under build-compare/, with this tree's tools/pagegen laid over
# it, so that every build reads the very same pages (and the earlier ones
# learn the ways of writing added since); only sorvan-pages and what it
# links are built there. All builds read on this tree's data tree
# (BUILD_DIR/bin, default build). Every page of every run is then compared:
# the lines printed are the pages that read worse than the better of the
# earlier builds, then the totals (--reuse compares this tree's readings of
# the last run again, unread):
#
#   worse=N better=N same=N right_now=N right_best_before=N right_<rev>=N ... pages=N
#
# The matrix: `standard` is the sets sentences, hard, kana and kana --hand
# with --chars default and 1 to 6 and seeds 1 101 301 701 1301, and --lines
# 1/2/3 x --chars default/2/4 x seeds 1 301; `ways` is every --layout way
# x 8 option sets x seeds 1 201 501, 10 pages each, and the
# generator's mixed layouts (`--layout mixed`) where every build takes them;
# `all` is both. Results of an earlier build are kept per revision and
# generator, so a second comparison runs only this tree's build.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
builds="e4187b6 78cf6ef"
matrix=all
jobs="$(nproc)"
current="$root/build"
out="$root/build-compare"
reuse=0
while [ $# -gt 0 ]; do
  case "$1" in
    --builds) builds="$2"; shift 2 ;;
    --matrix) matrix="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --current) current="$(cd "$2" && pwd)"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --reuse) reuse=1; shift ;;
    *) echo "usage: compare.sh [--builds \"REV ...\"] [--matrix standard|ways|all] [--jobs N] [--current BUILD_DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
data="$current/bin"
[ -x "$current/bin/sorvan-pages" ] || { echo "compare.sh: no $current/bin/sorvan-pages; build the tree first" >&2; exit 2; }

# The generator's fingerprint: results of an earlier build hold for it only.
gen_hash="$(cd "$root" && find tools/pagegen/src tools/pagegen/include tools/pagegen/corpus.txt -type f | LC_ALL=C sort | xargs sha1sum | sha1sum | cut -c1-12)"

# --- The runs: one line of sorvan-pages arguments each.
runs="$out/runs-$matrix.txt"
{
  sets=("--set sentences" "--set hard" "--set kana" "--set kana --hand")
  if [ "$matrix" = standard ] || [ "$matrix" = all ]; then
    for s in "${sets[@]}"; do
      for c in "" "--chars 1" "--chars 2" "--chars 3" "--chars 4" "--chars 5" "--chars 6"; do
        for seed in 1 101 301 701 1301; do echo "$s $c --seed $seed"; done
      done
      for l in 1 2 3; do
        for c in "" "--chars 2" "--chars 4"; do
          for seed in 1 301; do echo "$s --lines $l $c --seed $seed"; done
        done
      done
    done
  fi
  if [ "$matrix" = ways ] || [ "$matrix" = all ]; then
    for w in plain late-dakuten late-kuten late-rest bottom-up heading-last close slant droop raise; do
      for o in "" "--lines 3 --chars 2" "--lines 4 --chars 3" "--lines 6 --chars 2" "--lines 8 --chars 12" \
               "--chars 3" "--set hard" "--set kana"; do
        for seed in 1 201 501; do echo "--layout $w $o --seed $seed --pages 10"; done
      done
    done
    if "$current/bin/sorvan-pages" --layout mixed --pages 1 --data "$data" >/dev/null 2>&1; then
      for seed in 1 1001 2001 3001 4001 5001 6001 7001; do echo "--layout mixed --seed $seed --pages 25"; done
    fi
  fi
} | tr -s ' ' | sed 's/ $//' >"$runs"

# --- The earlier builds: a worktree each, this tree's generator laid over it.
build_rev() {
  local rev="$1" src="$out/src-$1" bld="$out/build-$1"
  if [ ! -d "$src" ]; then
    git -C "$root" worktree add --detach "$src" "$rev" >/dev/null
  fi
  rm -rf "$src/tools/pagegen"
  cp -r "$root/tools/pagegen" "$src/tools/pagegen"
  local log="$out/build-$1.log"
  if ! { cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DSCRIVAN_KANJIVG_ZIP="$(ls "$root"/../shared/data/kanjivg/kanjivg-main.zip 2>/dev/null || echo none)" &&
         cmake --build "$bld" --target sorvan-pages --parallel "$jobs"; } >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "compare.sh: $rev did not build with this tree's generator (see $log)" >&2
    exit 1
  fi
}

# --- One build's readings: "engine|args|page right total" lines.
read_build() {
  local exe="$1" result="$2"
  [ -s "$result" ] && return 0
  local tmp="$result.part"
  : >"$tmp"
  export exe data
  for engine in library builtin; do
    sed "s/^/$engine|/" "$runs"
  done | xargs -P "$jobs" -I{} bash -c '
      line="{}"; engine="${line%%|*}"; args="${line#*|}"
      "$exe" --engine "$engine" --data "$data" $args 2>/dev/null |
        awk -v key="$engine|$args" '"'"'/^page +[0-9]+ seed/ { sub(":", "", $4); split($5, f, "/"); print key "|" $2 "\t" f[1] "\t" f[2] }'"'"'
    ' >>"$tmp"
  sort -u "$tmp" >"$result"
  rm -f "$tmp"
}

declare -a results=()
for rev in $builds; do
  full="$(git -C "$root" rev-parse --short=12 "$rev")"
  result="$out/readings-$full-$gen_hash-$matrix.txt"
  if [ ! -s "$result" ]; then
    echo "compare.sh: building $rev" >&2
    build_rev "$rev"
    read_build "$out/build-$rev/bin/sorvan-pages" "$result"
  fi
  results+=("$rev=$result")
done
now="$out/readings-now-$matrix.txt"
if [ "$reuse" = 0 ] || [ ! -s "$now" ]; then
  rm -f "$now"
  # A copy of this tree's programs, so that building on meanwhile changes
  # nothing of what is read; the data tree is the build's.
  snap="$out/now/bin"
  rm -rf "$out/now" && mkdir -p "$snap"
  cp "$current/bin/sorvan-pages" "$current"/bin/lib*.so "$snap/"
  echo "compare.sh: reading with $current" >&2
  read_build "$snap/sorvan-pages" "$now"
fi

# --- Page for page.
LABELS="$builds" awk -F'\t' -v n_before="${#results[@]}" '
  FNR == 1 { file++ }
  file <= n_before { key = $1; r[file, key] = $2; names[file] = FILENAME; seen[key] = 1; next }
  {
    key = $1; right = $2; total = $3; pages++
    now += right; all += total
    best = -1
    for (f = 1; f <= n_before; f++) {
      v = ((f, key) in r) ? r[f, key] : -1
      if (v > best) best = v
      if (v >= 0) sum[f] += v
    }
    if (best < 0) best = right
    bestsum += best
    if (right < best) { worse++; print "worse " key " now=" right " best_before=" best " of " total }
    else if (right > best) better++
    else same++
  }
  END {
    line = sprintf("worse=%d better=%d same=%d right_now=%d right_best_before=%d", worse, better, same, now, bestsum)
    for (f = 1; f <= n_before; f++) line = line sprintf(" right_%s=%d", label[f], sum[f])
    print line sprintf(" chars=%d pages=%d", all, pages)
  }
  BEGIN { split(ENVIRON["LABELS"], label, " ") }
' $(for r in "${results[@]}"; do echo "${r#*=}"; done) "$now"
