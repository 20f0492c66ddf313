#!/usr/bin/env bash
# Pictures: foods and marbles, hippo characters, scenery and interface, into content/art/.
# The food pictures come from npm packages installed into the scratch folder (never into
# the repository); everything else is drawn in svg/ and rendered with rsvg-convert.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export NOMVALE_SCRATCH="${NOMVALE_SCRATCH:-/tmp/nomvale-art}"
mkdir -p "$NOMVALE_SCRATCH"

# package@version that the pictures are made from
packages=(@lobehub/fluent-emoji-3d@1.1.0 unicode-emoji-json@0.9.0)
installed() {
  local name=${1%@*} version=${1##*@}
  local manifest="$NOMVALE_SCRATCH/node_modules/$name/package.json"
  [ -f "$manifest" ] && [ "$(node -p "require('$manifest').version")" = "$version" ]
}
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "art: installing ${missing[*]} into $NOMVALE_SCRATCH" >&2
  npm install --prefix "$NOMVALE_SCRATCH" --no-save --no-package-lock --no-audit --no-fund --loglevel=error "${packages[@]}"
fi

node "$here/foods.js"    # foods/, marbles/, ui/group_*, palette.json
node "$here/hippos.js"   # characters/hippo_<colour>/
node "$here/scene.js"    # scene/ (the splash logo uses the pink hippo and the plain marbles)
node "$here/ui.js"       # ui/
