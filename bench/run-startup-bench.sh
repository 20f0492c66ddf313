#!/usr/bin/env bash
# Cold start to the first presented frame, peak memory and quit, of the game beside a
# bare SDL2 program (init, window, renderer, one present), in one run.
# Starts Xvfb on :99 when there is no DISPLAY.
#   bench/run-startup-bench.sh [BUILD_DIR [GAME OPTION...]]   (default build/default)
# Options after the build folder go to the game, e.g. --scene scenes/showcase.json.
# Targets: start at most 1.5x the bare program's, peak memory at most 1.3x.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/default}"
shift $(( $# > 0 ? 1 : 0 ))
cmake --build "$build" --target nomvale bare_sdl >/dev/null

source "$root/bench/display.sh"
data="$(mktemp -d)"
game=("$build/nomvale" --frames 1 --data-dir "$data" "$@")
bare=("$build/bench/bare_sdl")

echo "== start to first frame and exit (hyperfine)"
hyperfine --warmup 3 --runs 20 -N "${bare[*]}" "${game[*]}"

echo "== peak memory (/usr/bin/time -v)"
for cmd in "${bare[*]}" "${game[*]}"; do
  rss=$(/usr/bin/time -v $cmd 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}')
  echo "$cmd: $((rss / 1024)) MiB"
done
rm -rf "$data"
