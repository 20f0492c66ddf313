# Sourced by the drawing benchmarks: starts Xvfb on :99 when there is no DISPLAY (and
# stops it on exit), and keeps presents from waiting for the display.
if [[ -z "${DISPLAY:-}" ]]; then
  Xvfb :99 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  bench_xvfb_pid=$!
  trap 'kill "$bench_xvfb_pid"' EXIT
  export DISPLAY=:99
  sleep 1
fi
export SDL_RENDER_VSYNC=0
