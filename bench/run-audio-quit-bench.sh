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

server_pid=""
runtime=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  [ -n "$runtime" ] && rm -rf "$runtime"
  return 0
}
trap cleanup EXIT

drivers=(dummy)
if command -v pulseaudio >/dev/null 2>&1; then
  if ! pactl info >/dev/null 2>&1; then
    runtime="$(mktemp -d /tmp/nomvale-pulse.XXXXXX)"
    export XDG_RUNTIME_DIR="$runtime"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink \
      --load="module-native-protocol-unix auth-anonymous=1" --log-target=file:"$XDG_RUNTIME_DIR/log" &
    server_pid=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  pactl info >/dev/null 2>&1 && drivers=(pulseaudio dummy)
else
  echo "run-audio-quit-bench: pulseaudio is not installed; measuring the dummy driver only" >&2
fi

status=0
for driver in "${drivers[@]}"; do
  for play in 0 0.3 2; do
    SDL_AUDIODRIVER="$driver" "$bin" "$play" 2>/dev/null || status=1
  done
done
exit $status
