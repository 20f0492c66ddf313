#!/usr/bin/env bash
# The collection file of a played session, through the real game and nomvale-save:
# without a file, leaving the plate game writes a record with no list; with a file made by
# nomvale-save, the game reads it at start and writes back exactly the same bytes; a file
# it cannot read (one byte too many) is kept beside it as MarbleData.no.unreadable, which
# nomvale-save dump explains.
# Usage: played_session.sh NOMVALE NOMVALE_SAVE SCRATCH_DIR
set -euo pipefail
game="$1" save="$2" dir="$3"
script="$(dirname "${BASH_SOURCE[0]}")/played_session.nvs"
rm -rf "$dir" && mkdir -p "$dir/first" "$dir/second" "$dir/third"
# Each session starts on first-run settings in a data folder of its own.
play() { "$game" --headless --seed 1 --data-dir "$1" --script "$script" >"$1/game.log" 2>&1 || { cat "$1/game.log"; exit 1; }; }

play "$dir/first"
[ "$("$save" dump "$dir/first/MarbleData.no")" = "null" ] || { echo "a fresh session should write an absent list"; exit 1; }

"$save" write "$dir/seed.no" Apple "Crème brûlée" Brocolli
cp "$dir/seed.no" "$dir/second/MarbleData.no"
touch -d "2001-01-01" "$dir/second/MarbleData.no"
play "$dir/second"
[ "$dir/second/MarbleData.no" -nt "$dir/seed.no" ] || { echo "the session did not write the collection"; exit 1; }
"$save" dump "$dir/second/MarbleData.no"
cmp "$dir/seed.no" "$dir/second/MarbleData.no" || { echo "the game changed the collection it read"; exit 1; }

{ cat "$dir/seed.no"; printf 'x'; } >"$dir/third/MarbleData.no"
cp "$dir/third/MarbleData.no" "$dir/broken.no"
play "$dir/third"
cmp "$dir/broken.no" "$dir/third/MarbleData.no.unreadable" || { echo "the unreadable file was not kept"; exit 1; }
grep -q "Collection file could not be read" "$dir/third/game.log" || { echo "the log does not say the file was kept"; exit 1; }
[ "$("$save" dump "$dir/third/MarbleData.no")" = "null" ] || { echo "the session should write its own collection"; exit 1; }
if "$save" dump "$dir/third/MarbleData.no.unreadable" 2>"$dir/third/dump.txt"; then echo "dump should refuse it"; exit 1; fi
grep -q "Brocolli" "$dir/third/dump.txt" || { cat "$dir/third/dump.txt"; echo "dump should list the names it can recover"; exit 1; }
echo "played session: collection kept byte for byte; an unreadable file kept aside"
