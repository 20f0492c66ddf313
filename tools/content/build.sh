#!/usr/bin/env bash
# Regenerates the content made by tools. Each step is a script beside this one; add new
# steps as new lines. The tools come from the "content" group of tools/debian-packages.txt
# (tools/install-deps.sh content).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in rsvg-convert optipng sox abc2midi fluidsynth node npm; do
  command -v "$tool" >/dev/null || { echo "build: $tool is missing; run tools/install-deps.sh content" >&2; exit 1; }
done
[ -x /usr/bin/convert ] || command -v convert >/dev/null || { echo "build: ImageMagick is missing; run tools/install-deps.sh content" >&2; exit 1; }

bash "$here/art.sh"      # content/art/
bash "$here/music.sh"    # content/audio/music/, content/audio/sfx/
python3 "$here/skeletons.py"  # content/characters/*.skeleton.json from the hippo parts
bash "$here/narrate.sh"   # content/audio/voice/, content/audio/timing/, content/records/ (nomvale-author)
node "$here/stories.js"      # content/scenes/stories/ from the story records and texts (through nomvale-scene)
