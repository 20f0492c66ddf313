#!/usr/bin/env bash
# Writes every scene, screen and template file in canonical form (or only the files and
# folders given); with --check, lists those that are not and fails. Builds nomvale-scene
# first; see `nomvale-scene --help`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target nomvale-scene >/dev/null
exec build/default/nomvale-scene "$@"
