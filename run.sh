#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantor Orbwick from the run folder.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target vantor-orbwick vantor-query
cd run
exec ../build/release/vantor-orbwick "$@"
