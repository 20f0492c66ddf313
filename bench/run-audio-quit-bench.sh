#!/usr/bin/env bash
# Quit time with the sound card open, under PulseAudio and SDL's dummy driver.
# Starts a private PulseAudio server with a null sink (a machine without a sound card, the
# case where closing SDL's device used to block for seconds) unless one is reachable,
# runs bench_audio_quit after 0, 0.3 and 2 s of play, and stops the server it started.
#   bench/run-audio-quit-bench.sh [BUILD_DIR]   (default build/default; needs bench_audio_quit)
# Target: quit under 0.5 s in every run. Needs the "bench" group of tools/debian-packages.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/default}"
bin="$build/bench/bench_audio_quit"
[ -x "$bin" ] || { echo "run-audio-quit-bench: build the bench_audio_quit target first ($bin)" >&2; exit 2; }

source "$root/bench/sound-server.sh"
trap stop_sound_server EXIT
start_sound_server
drivers=("${sound_drivers[@]}")

status=0
for driver in "${drivers[@]}"; do
  for play in 0 0.3 2; do
    SDL_AUDIODRIVER="$driver" "$bin" "$play" 2>/dev/null || status=1
  done
done
exit $status
