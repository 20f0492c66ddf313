#!/usr/bin/env bash
# Drawing benchmarks side by side with a bare SDL2 program, with SDL's default renderer
# and with its software renderer, at 1920x1080. Starts Xvfb on :99 when there is no
# DISPLAY. Usage: bench/run-draw-bench.sh [BUILD_DIR]   (default build/bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
if [[ ! -x "$build/bench/draw_bench" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMVALE_BUILD_BENCHMARKS=ON -DNOMVALE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bare_sdl draw_bench >/dev/null

source "$root/bench/display.sh"

for driver in default software; do
  if [[ $driver == software ]]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  echo "== renderer: $driver"
  "$build/bench/bare_sdl"
  "$build/bench/draw_bench" --first-frame
  json="$(mktemp)"
  "$build/bench/draw_bench" --benchmark_out="$json" --benchmark_out_format=json | grep -E "^BM_|^-|^Bench"
  python3 - "$json" "$driver" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
bare, frame = runs.get("BM_BareSprites"), runs.get("BM_EngineFrame")
if bare and frame:
    if sys.argv[2] == "default":
        print(f"engine frame {frame:.2f} ms = {frame / bare:.2f} x bare 200-sprite frame {bare:.2f} ms (target <= 2)")
    else:
        print(f"engine frame {frame:.2f} ms with the software renderer (target < 16 ms); bare {bare:.2f} ms")
PY
  rm -f "$json"
done
