#!/usr/bin/env bash
# The test job: set up, build, run every test; build once more with CMake's
# default generator and clang; then the same suite once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# a short while.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"
# Qt's file dialogs remember their last folder in the user's settings: the
# tests keep theirs apart, so that no run depends on, or changes, the user's.
export XDG_CONFIG_HOME="$root/build/test-config"
mkdir -p "$XDG_CONFIG_HOME"

bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The standard CMake build with the default generator (Unix Makefiles) must
# work too, and every target must build with clang as well as with gcc:
# both in one build, configure and build only, on the small data tree.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-make" -G "Unix Makefiles" -DSCRIVAN_FULL_DATA=OFF >/dev/null
cmake --build "$root/build-make" --parallel "$jobs"

bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSCRIVAN_SANITIZE=ON \
  -DSCRIVAN_FULL_DATA=OFF
# The whole allocation stack (the slow unwinder: Qt is built without frame
# pointers), so that the suppressions of Qt's own objects can match.
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS="suppressions='$root/scripts/lsan-suppressions.txt'" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE slow

# Every fuzz target for a short while, against the small tree just built.
SCRIVAN_FUZZ_TREE="$root/build-asan/bin" bash "$root/fuzz/run-short.sh"
