#!/usr/bin/env bash
# Bad input to the game binary ends in a clear message and the documented exit status, or
# is played through: a data folder that cannot be made, a number beyond a double in a scene
# or a record, content paths leaving the content folder, a string table with an empty cell, settings files that are a FIFO or
# a link to /dev/zero or hold bad values, and automation scripts that are a folder, wait
# forever or cannot write their screenshot, and monkey runs with a bad count or event script.
# Usage: bad_input.sh NOMVALE CONTENT_DIR SCRATCH_DIR
set -uo pipefail
game="$1" content="$2" dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
failed=0

# expect STATUS TEXT ARGS...: the run ends with STATUS (within 60 s) and prints TEXT.
expect() {
  local status="$1" text="$2"; shift 2
  local out rc
  out="$(timeout 60 "$game" --headless --seed 1 "$@" 2>&1)"; rc=$?
  if [ "$rc" != "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: nomvale $* -> exit $rc (want $status and \"$text\")"; echo "$out" | tail -5; failed=1
  fi
}

# A content folder of links to the shipped one, with some entries of its own.
overlay() {
  local o="$dir/$1"; mkdir -p "$o"
  for entry in "$content"/*; do ln -s "$entry" "$o/$(basename "$entry")"; done
  echo "$o"
}

# The data folder.
touch "$dir/a-file"
expect 1 "the data folder $dir/a-file/data cannot be created" --data-dir "$dir/a-file/data" --frames 1

# A monkey run: a count that is no number, an event script that cannot be written.
expect 2 "--monkey needs a whole number, not \"many\"" --data-dir "$dir/d" --monkey many
expect 1 "cannot write the event script $dir/a-file/events.nvs" --data-dir "$dir/d" --monkey 5 \
  --monkey-script "$dir/a-file/events.nvs"

# Numbers beyond a double, and paths out of the content folder.
o="$(overlay bad-scene)"
printf '{"objects": [{"name": "x", "transform": {"position": [1e999, 0]}}]}\n' >"$o/huge.json"
printf '{"objects": [{"include": "../../x.json"}]}\n' >"$o/outside.json"
expect 2 "huge.json: not valid JSON" --content "$o" --data-dir "$dir/d" --scene huge.json --frames 1
expect 2 "leaves the content folder" --content "$o" --data-dir "$dir/d" --scene outside.json --frames 1
expect 2 "is an absolute path" --data-dir "$dir/d" --scene "$content/scenes/game.json" --frames 1
expect 2 "leaves the content folder" --data-dir "$dir/d" --scene ../content/scenes/game.json --frames 1
o="$(overlay bad-record)"
rm "$o/records" && mkdir "$o/records" && cp "$content"/records/*.json "$o/records/"
sed -i 's/"sounds": \[\]/"sounds": [1e999]/' "$o/records/StorySoundData.json"
expect 2 "StorySoundData.json: not valid JSON" --content "$o" --data-dir "$dir/d" --frames 1
cp "$content/records/StorySoundData.json" "$o/records/"
sed -i 's|"audio/sfx/crunch.ogg"|"../../../etc/passwd"|' "$o/records/StorySoundData.json"
expect 2 "leaves the content folder" --content "$o" --data-dir "$dir/d" --frames 1

# A string table with an empty cell: the game refuses to start, and --check names it.
o="$(overlay bad-strings)"
rm "$o/strings" && mkdir "$o/strings" && cp "$content"/strings/*.csv "$o/strings/"
sed -i 's/^Music_Text,Music,Musique,/Music_Text,Music,,/' "$o/strings/UI.csv"
expect 2 'UI.csv:2: the entry "Music_Text" has no "fr" text' --content "$o" --data-dir "$dir/d" --frames 1
expect 2 'UI.csv:2: the entry "Music_Text" has no "fr" text' --content "$o" --check

# Settings files the game starts past, and replaces with a plain file on the next change.
printf "frames 2\nstate\n" >"$dir/state.nvs"
mkdir -p "$dir/fifo" "$dir/zero" "$dir/values"
mkfifo "$dir/fifo/settings.json"
ln -s /dev/zero "$dir/zero/settings.json"
printf '{"Sound": "loud", "Vocal": 1e39, "AdultAge": -4, "Junk": 1}\n' >"$dir/values/settings.json"
expect 0 '"Sound":1.0' --data-dir "$dir/fifo" --script "$dir/state.nvs"
expect 0 '"Sound":1.0' --data-dir "$dir/zero" --script "$dir/state.nvs"
expect 0 '"Sound":1.0,"Vocal":1.0' --data-dir "$dir/values" --script "$dir/state.nvs"
for d in fifo zero; do
  [ -f "$dir/$d/settings.json" ] && [ ! -L "$dir/$d/settings.json" ] || { echo "FAIL: $d settings not replaced"; failed=1; }
done
! grep -q Junk "$dir/values/settings.json" || { echo "FAIL: an unknown settings key was written back"; failed=1; }

# Automation scripts.
mkdir -p "$dir/a-folder"
expect 2 "cannot open script $dir/a-folder (a folder)" --data-dir "$dir/d" --script "$dir/a-folder"
printf 'wait inf\n' >"$dir/wait.nvs"
expect 1 'SECONDS must be a number, not "inf"' --data-dir "$dir/d" --script "$dir/wait.nvs"
ln -s /dev/full "$dir/d/full.png"
printf 'screenshot full.png\n' >"$dir/full.nvs"
expect 1 "screenshot failed: cannot write $dir/d/full.png: No space left" --data-dir "$dir/d" --script "$dir/full.nvs"
printf 'frames 1e12\n' >"$dir/frames.nvs"
expect 1 "N must be a whole number of frames, at most 216000" --data-dir "$dir/d" --script "$dir/frames.nvs"

[ "$failed" = 0 ] && echo "bad input: all cases behave"
exit "$failed"
