#!/usr/bin/env bash
# Builds the game and runs it (arguments go to the game, e.g. --fullscreen or --headless).
# Without a display (no DISPLAY/WAYLAND_DISPLAY), the window opens on a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build run
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target nomvale
game="$root/build/default/nomvale"
if [[ " $* " == *" --headless "* || -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$game" "$@"
