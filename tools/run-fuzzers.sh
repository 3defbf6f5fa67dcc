#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) with clang, coverage feedback and the address
# and undefined-behaviour sanitizers in build/fuzz, and runs each one from its seed corpus in
# tests/fuzz/corpus/TARGET for a bounded time. Fails when a target finds a crash, a hang (an
# input taking over 10 s), a leak or too much memory; the input that did it is left in
# build/fuzz/findings/TARGET.
#
#   tools/run-fuzzers.sh                         every target for 20 s (what ./test.sh runs)
#   tools/run-fuzzers.sh --long                  every target for 10 minutes
#   tools/run-fuzzers.sh --time SECONDS [TARGET...]   chosen targets for SECONDS each
#
# A short run starts from the seeds alone, so that it takes the same time every time. Longer runs
# keep what they find in build/fuzz/corpus/TARGET and go on from there the next time; inputs
# worth keeping for good go into tests/fuzz/corpus by hand.
#
# A finding is replayed by running the target on it from the build folder (start-up inside the
# targets reads the configuration, model and survey files of the current folder, and the build
# folder holds none):  cd build/fuzz && ./TARGET findings/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=20
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --long) seconds=600 ;;
    --time) seconds="$2"; shift ;;
    -*) echo "usage: $0 [--long | --time SECONDS] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANTOR_FUZZ=ON -DVANTOR_E2E=OFF -DVANTOR_WERROR=ON >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$target"
  if [ "$seconds" -le 60 ]; then
    work="$root/$build/corpus-short/$target"
    rm -rf "$work"
  else
    work="$root/$build/corpus/$target"
  fi
  findings="$root/$build/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== fuzzing $target for ${seconds}s"
  if ! (cd "$build" && "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$seeds" </dev/null); then
    echo "FAILED: $target found a fault; the input is in $findings" >&2
    exit 1
  fi
done
echo "== every fuzz target ran clean"
