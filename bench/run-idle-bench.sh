#!/usr/bin/env bash
# CPU use of idle screens in a window, beside a bare SDL2 loop that clears and presents at
# 60 frames per second, in one run: the game's home screen, and its settings screen once
# its transition is over (nothing moves), each for 10 s; the CPU time of the process (all
# its threads) over those 10 s, as a share of one core. Starts Xvfb on :99 when there is
# no DISPLAY. Presents wait for the display where the driver honours vsync.
#   bench/run-idle-bench.sh [BUILD_DIR [GAME OPTION...]]   (default build/default)
# Targets: the home screen at most 2x the bare loop; the settings screen near zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/default}"
shift $(( $# > 0 ? 1 : 0 ))
cmake --build "$build" --target nomvale bare_sdl >/dev/null

if [[ -z "${DISPLAY:-}" ]]; then
  Xvfb :99 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid"' EXIT
  export DISPLAY=:99
  sleep 1
fi
unset SDL_RENDER_VSYNC  # the game paces its frames as with a display
size="${NOMVALE_IDLE_SIZE:-1280x720}"
seconds=10
ticks=$(getconf CLK_TCK)
data="$(mktemp -d)"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Runs a command in the background, waits SKIP seconds, then prints the CPU share of one
# core it used over the next $seconds seconds.
measure() {
  local skip=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$skip"
  local a; a=$(cpu_ticks "$pid")
  sleep "$seconds"
  local b; b=$(cpu_ticks "$pid")
  wait "$pid" || true
  echo $(( (b - a) * 100 / (ticks * seconds) ))
}

printf 'wait %s\nquit\n' "$((9 + seconds + 1))" >"$data/home.nvs"
printf 'wait 8\ntap HomeScreen/settingsButton\nwait %s\nquit\n' "$((2 + seconds + 1))" >"$data/settings.nvs"
game() { exec "$build/nomvale" --data-dir "$data" --fresh --size "$size" --script "$data/$1.nvs" "${@:2}"; }

bare=$(measure 1 "$build/bench/bare_sdl" --size "$size" --idle $((seconds + 2)))
home=$(measure 9 game home "$@")
settings=$(measure 10 game settings "$@")
echo "window $size, CPU over ${seconds} s (% of one core):"
echo "  bare SDL2 loop at 60 fps: ${bare}%"
echo "  home screen:              ${home}%  ($(python3 -c "print(f'{$home / max($bare, 1):.2f}')")x the bare loop, target <= 2)"
echo "  settings screen:          ${settings}%  (target near zero)"
rm -rf "$data"
