#!/usr/bin/env bash
# A full gobble pond beside a bare SDL2 frame, with SDL's default renderer and with its
# software renderer, at 1920x1080; then update plus physics alone, headless. Starts Xvfb
# on :99 when there is no DISPLAY. Usage: bench/run-gobble-bench.sh [BUILD_DIR]
# (default build/bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
if [[ ! -x "$build/bench/gobble_bench" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMVALE_BUILD_BENCHMARKS=ON -DNOMVALE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target gobble_bench >/dev/null

source "$root/bench/display.sh"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

for driver in default software; do
  if [[ $driver == software ]]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  echo "== renderer: $driver"
  json="$(mktemp)"
  "$build/bench/gobble_bench" --benchmark_filter='BM_BareSprites|BM_GobbleFrame' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json | grep -E "^BM_|^-|^Bench"
  python3 - "$json" "$driver" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
bare, frame = runs.get("BM_BareSprites"), runs.get("BM_GobbleFrame")
if bare and frame:
    target = 2 if sys.argv[2] == "default" else 1.5
    print(f"gobble frame median {frame:.2f} ms = {frame / bare:.2f} x bare 200-sprite frame {bare:.2f} ms (target <= {target})")
PY
  rm -f "$json"
done
echo "== headless, no drawing"
unset SDL_RENDER_DRIVER
"$build/bench/gobble_bench" --benchmark_filter='BM_GobbleUpdatePhysics' | grep -E "^BM_|^-|^Bench"
