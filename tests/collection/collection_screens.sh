#!/usr/bin/env bash
# The collection screens in the real game (collection_screens.nvs) on a collection file
# written by nomvale-save: seven fruits and milk, collected before the session.
# Usage: collection_screens.sh NOMVALE NOMVALE_SAVE SCRATCH_DIR [GAME_ARG...]
set -euo pipefail
game="$1" save="$2" dir="$3"
shift 3
script="$(dirname "${BASH_SOURCE[0]}")/collection_screens.nvs"
rm -rf "$dir" && mkdir -p "$dir"
"$save" write "$dir/MarbleData.no" apple banana cherries grapes orange pear kiwi milk >/dev/null
"$game" --seed 1 --data-dir "$dir" --script "$script" "${@:---headless}"
