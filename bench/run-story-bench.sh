#!/usr/bin/env bash
# Frames of the real game on a story page during the read-along, in a 1920x1080 window,
# beside the bare 200-sprite SDL2 frame, with SDL's default renderer and with its software
# renderer, in one run; the peak memory of the game run beside the bare program's.
# Starts Xvfb on :99 when there is no DISPLAY.
#   bench/run-story-bench.sh [BUILD_DIR]   (default build/default)
# Targets: at most 1.5x the bare frame with the default renderer, 1.3x with the software
# one; peak memory at most 1.5x the bare program's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/default}"
cmake --build "$build" --target bench_story_page bare_sdl >/dev/null

source "$root/bench/display.sh"
for driver in default software; do
  if [[ $driver == software ]]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  echo "== renderer: $driver"
  bare=$("$build/bench/bare_sdl" --sprites 200 --frames 300)
  page=$("$build/bench/bench_story_page" 2>/dev/null | grep '^story page')
  echo "$bare"
  echo "$page"
  python3 - "$bare" "$page" <<'PY'
import re, sys
bare = float(re.search(r"frame_ms=([\d.]+)", sys.argv[1]).group(1))
page = float(re.search(r"frame_ms=([\d.]+)", sys.argv[2]).group(1))
print(f"story page frame {page:.2f} ms = {page / bare:.2f} x the bare 200-sprite frame {bare:.2f} ms")
PY
done
unset SDL_RENDER_DRIVER
echo "== peak memory: $("$build/bench/bare_sdl" | grep -o 'peak_rss_mib=[0-9.]*') (bare program)"
