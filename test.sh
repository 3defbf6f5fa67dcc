#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests, the same tests under the
# address and undefined-behaviour sanitizers, the end-to-end tests in a virtual X server, the
# fuzz targets for a short time, and the formatting check. Builds are incremental, in fixed
# folders under build/.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh --tests
jobs=$(nproc)

echo "== formatting"
./tools/check-format.sh

echo "== include order"
./tools/check-includes.sh

echo "== build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_WERROR=ON \
  >/dev/null
cmake --build build/release

echo "== release build (as a packager builds it, with the warnings -O3 adds)"
cmake -S . -B build/packaged -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_WERROR=ON >/dev/null
cmake --build build/packaged

echo "== unit tests"
ctest --test-dir build/release -L unit --output-on-failure -j "$jobs"

echo "== sanitizer build and unit tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON \
  -DVANTOR_E2E=OFF -DVANTOR_WERROR=ON >/dev/null
cmake --build build/asan --target vantor-tests vantor-query
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L unit --output-on-failure -j "$jobs"

echo "== thread sanitizer build and the tests that use threads"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TSAN=ON \
  -DVANTOR_E2E=OFF -DVANTOR_WERROR=ON >/dev/null
cmake --build build/tsan --target vantor-tests
(cd tests && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ../build/tsan/vantor-tests --gtest_brief=1 --gtest_filter="$(cat threaded-tests.txt)")

echo "== end-to-end tests"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build/release -L e2e --output-on-failure

if [ -x tools/run-fuzzers.sh ]; then
  echo "== fuzzing"
  ./tools/run-fuzzers.sh
fi
echo "== all tests passed"
