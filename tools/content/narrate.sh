#!/usr/bin/env bash
# Voices and content records, made by nomvale-author (tools/author/):
#   content/audio/voice/<id>.ogg        every line of content/voice/lines.json, spoken by flite (us_slt)
#   content/audio/voice/foods/<n>.ogg   the food names (food_<n>), matched to marbles by file name
#   content/audio/timing/<id>.json      word timings of the story pages
#   content/records/                    the records, pointed at those files and at the art, and
#                                       filled with the marbles of the schedules in content/stories/schedules/
# The records are made by records.sh. Needs the art (content/art/) and sounds
# (content/audio/music, sfx) made by the steps before it.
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
bash "$here/records.sh" "$root/content" "$root/build/default/nomvale-author"
