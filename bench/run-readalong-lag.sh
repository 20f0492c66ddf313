#!/usr/bin/env bash
# Lag of the read-along's red word behind the narration, in a window, at 60 and 30 frames
# a second, through SDL's PulseAudio driver (a private server with a null sink when none
# is reachable) and its dummy driver. Starts Xvfb on :99 when there is no DISPLAY.
#   bench/run-readalong-lag.sh [BUILD_DIR] [--story S]   (default build/default; every story)
# Needs the bench_readalong_lag target and the "bench" group of tools/debian-packages.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/default"
if [[ $# -gt 0 && $1 != --* ]]; then build="$1"; shift; fi
bin="$build/bench/bench_readalong_lag"
[ -x "$bin" ] || { echo "run-readalong-lag: build the bench_readalong_lag target first ($bin)" >&2; exit 2; }

source "$root/bench/display.sh"
source "$root/bench/sound-server.sh"
trap 'stop_sound_server; if [ -n "${bench_xvfb_pid:-}" ]; then kill "$bench_xvfb_pid"; fi' EXIT
start_sound_server

for driver in "${sound_drivers[@]}"; do
  for fps in 60 30; do
    SDL_AUDIODRIVER="$driver" "$bin" --fps "$fps" "$@" 2>/dev/null
  done
done
