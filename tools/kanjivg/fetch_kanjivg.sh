#!/usr/bin/env bash
# Fetches the official KanjiVG "main" release into the given path, for builds
# on machines without the shared copy. KanjiVG: copyright Ulrich Apel,
# CC BY-SA 3.0.
set -euo pipefail
dest="$1"
release="${KANJIVG_RELEASE:-20230110}"
url="https://github.com/KanjiVG/kanjivg/releases/download/r${release}/kanjivg-${release}-main.zip"
mkdir -p "$(dirname "$dest")"
echo "fetch_kanjivg: downloading $url" >&2
if ! curl -fsSL --retry 2 -o "$dest.part" "$url"; then
  rm -f "$dest.part"
  echo "fetch_kanjivg: cannot download the KanjiVG archive from $url;" \
       "put a copy at $dest or pass -DSCRIVAN_KANJIVG_ZIP=<path> to cmake" >&2
  exit 1
fi
mv "$dest.part" "$dest"
