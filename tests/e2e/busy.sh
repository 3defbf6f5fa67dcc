#!/usr/bin/env bash
# Runs a command beside N busy loops, as on a machine shared with other work, and gives its exit
# status. The loops are plain shell and end with the command, whatever happens to it.
#
#   tests/e2e/busy.sh N COMMAND [ARGS...]
set -uo pipefail
loops=$1
shift
pids=()
stop_loops() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_loops EXIT
trap 'exit 143' TERM INT
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  pids+=("$!")
done
"$@"
