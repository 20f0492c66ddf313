#!/usr/bin/env bash
# Voices and content records, made by nomvale-author (tools/author/):
#   content/audio/voice/<id>.ogg        every line of content/voice/lines.json, spoken by flite (us_slt)
#   content/audio/voice/foods/<n>.ogg   the food names (food_<n>), matched to marbles by file name
#   content/audio/timing/<id>.json      word timings of the story pages
#   content/records/                    the records, pointed at those files and at the art, and
#                                       filled with the marbles of the schedules in content/stories/schedules/
# Needs the art (content/art/) and sounds (content/audio/music, sfx) made by the steps before it.
# Regenerating unchanged content rewrites nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

dpkg-query -W -f='${Status}' flite1-dev 2>/dev/null | grep -q "install ok installed" ||
  { echo "narrate: flite1-dev is missing; run tools/install-deps.sh content" >&2; exit 1; }

cd "$root"
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target nomvale-author >/dev/null
author() { build/default/nomvale-author --content "$root/content" "$@"; }

author narrate-lines      # clips and page timings
author records            # every record field to the files the conventions name
author import-schedules   # stories/schedules/story<N>.txt -> records/schedules/story<N>.json
author set-schedules      # page texts -> marbles by colour
author assign             # marble clips and pictures -> marbleAssets of every page
author check-marbles      # records/FindVocals.json: what is still missing
author check              # the game's own load, plus timings, strings and catalogue
