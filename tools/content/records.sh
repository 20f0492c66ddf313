#!/usr/bin/env bash
# The content records, made by nomvale-author (tools/author/) from the files beside them:
# every record field pointed at the files the conventions name, the marble schedules
# imported from content/stories/schedules/, the marbles of every page matched to their
# clips and pictures, and the checks. Regenerating unchanged content rewrites nothing.
#   records.sh [CONTENT_DIR [NOMVALE_AUTHOR]]   (default: the checkout's content/ and build)
# Exits non-zero when the content has problems (listed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
content="${1:-$root/content}"
tool="${2:-}"
if [ -z "$tool" ]; then
  cd "$root"
  [ -f build/default/build.ninja ] || cmake --preset default >/dev/null
  cmake --build --preset default --target nomvale-author >/dev/null
  tool="$root/build/default/nomvale-author"
fi
author() { "$tool" --content "$content" "$@"; }

author records            # every record field to the files the conventions name
author import-schedules   # stories/schedules/story<N>.txt -> records/schedules/story<N>.json
author set-schedules      # page texts -> marbles by colour
author assign             # marble clips and pictures -> marbleAssets of every page
author check-marbles      # records/FindVocals.json: what is still missing; records/MarbleCatalogue.json: every marble
author check              # the game's own load, plus timings, strings and catalogue
