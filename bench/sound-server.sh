# Sourced by the benchmarks that play through SDL's audio: a sound server without a sound
# card. start_sound_server starts a private PulseAudio server with a null sink unless one
# is reachable, and sets sound_drivers to the SDL audio drivers to measure (pulseaudio when
# a server answers, then dummy); stop_sound_server stops the server it started (call it
# from the script's EXIT trap). Needs the "bench" group of tools/debian-packages.txt for
# PulseAudio; without it only the dummy driver is measured.
sound_server_pid=""
sound_runtime=""
sound_drivers=(dummy)

start_sound_server() {
  if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "$(basename "$0"): pulseaudio is not installed; measuring the dummy driver only" >&2
    return 0
  fi
  if ! pactl info >/dev/null 2>&1; then
    sound_runtime="$(mktemp -d /tmp/nomvale-pulse.XXXXXX)"
    export XDG_RUNTIME_DIR="$sound_runtime"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink \
      --load="module-native-protocol-unix auth-anonymous=1" --log-target=file:"$XDG_RUNTIME_DIR/log" &
    sound_server_pid=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  if pactl info >/dev/null 2>&1; then sound_drivers=(pulseaudio dummy); fi
  return 0
}

stop_sound_server() {
  if [ -n "$sound_server_pid" ]; then kill "$sound_server_pid" 2>/dev/null || true; wait "$sound_server_pid" 2>/dev/null || true; fi
  [ -n "$sound_runtime" ] && rm -rf "$sound_runtime"
  return 0
}
