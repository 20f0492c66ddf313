#!/usr/bin/env bash
# One whole story in the real game (plate_story.nvs: five pages, four gobble rounds, four
# plate games, the balanced-meal game), then a relaunch on the same data folder: the game
# reads back the collection the plate games wrote, and nomvale-save finds every name in
# the file.
# Usage: plate_story.sh NOMVALE NOMVALE_SAVE SCRATCH_DIR
set -euo pipefail
game="$1" save="$2" dir="$3"
here="$(dirname "${BASH_SOURCE[0]}")"
rm -rf "$dir" && mkdir -p "$dir"
"$game" --headless --seed 1 --data-dir "$dir" --fresh --script "$here/plate_story.nvs" >"$dir/story.log" 2>&1 ||
  { tail -5 "$dir/story.log"; exit 1; }
# The names the script expects once the balanced-meal game is left.
collected=$(grep -o '"collectedMarble":\[[^]]*\]' "$here/plate_story.nvs" | tail -1)
[ -n "$collected" ] || { echo "the script checks no collection"; exit 1; }
printf 'frames 2\nexpect state ~ %s,\n' "$collected" >"$dir/relaunch.nvs"
"$game" --headless --seed 2 --data-dir "$dir" --script "$dir/relaunch.nvs" >"$dir/relaunch.log" 2>&1 ||
  { tail -3 "$dir/relaunch.log"; echo "the relaunched game did not read the collection back"; exit 1; }
dump=$("$save" dump "$dir/MarbleData.no")
for name in $(echo "$collected" | grep -o '"[a-z]*"' | tr -d '"' | grep -v collectedMarble); do
  grep -q "$name" <<<"$dump" || { echo "$name is not in the save file"; exit 1; }
done
echo "plate story: $(grep -o '"[a-z]*"' <<<"$collected" | grep -vc collectedMarble) names collected, read back after a relaunch"
