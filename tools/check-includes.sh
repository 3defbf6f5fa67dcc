#!/usr/bin/env bash
# Checks that every include points down the house: a room includes only itself and the rooms
# before it in this order. Tools, benchmarks and tests stand above them all and may include any.
# Prints each upward include as FILE:LINE and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rooms=(platform base galaxy gfx text commander model app)

rank_of() {
    local i
    for i in "${!rooms[@]}"; do
        [ "${rooms[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

status=0
for room in "${rooms[@]}"; do
    [ -d "$room" ] || continue
    own=$(rank_of "$room")
    while IFS=: read -r file line text; do
        target=$(sed -E 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)/.*|\1|' <<<"$text")
        rank=$(rank_of "$target")
        if [ "$rank" -gt "$own" ]; then
            echo "$file:$line: $room/ includes $target/, a room above it ($text)"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' \
                 --include='*.h' --include='*.cpp' -r "$room" || true)
done
if [ "$status" -ne 0 ]; then
    echo "includes must point down: ${rooms[*]}" >&2
fi
exit "$status"
