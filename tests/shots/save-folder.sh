#!/usr/bin/env bash
# Makes a folder to run "vantor-query shot" in with many save games: its configuration names the
# save folder inside it and the fonts of the shipped configuration (run/VantorOrbwick.cfg), and
# the save folder holds COUNT copies of a test save game, game000.sav the oldest and each next one
# a minute newer.
#
#   tests/shots/save-folder.sh FOLDER [COUNT]        COUNT defaults to 120
set -euo pipefail
folder=$1
count=${2:-120}
top=$(cd "$(dirname "$0")/../.." && pwd)
source=$top/tests/fuzz/corpus/savegame_fuzzer/commander.sav
mkdir -p "$folder/saves"
folder=$(cd "$folder" && pwd)
{
  printf 'Vantordirectory %s\n' "$(tr / '\\' <<<"$folder/saves")"
  grep -E '^(TextFont|PlainFont|BigFont) ' "$top/run/VantorOrbwick.cfg"
} >"$folder/VantorOrbwick.cfg"
start=1114772400 # 29 April 2005, 11:00 UTC
for ((i = 0; i < count; i++)); do
  file=$(printf '%s/saves/game%03d.sav' "$folder" "$i")
  cp "$source" "$file"
  touch -d "@$((start + 60 * i))" "$file"
done
