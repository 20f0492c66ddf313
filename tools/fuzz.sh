#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang-14) and runs each for SECONDS (default
# 45), all at once, seeded with the shipped content and the test fixtures; new inputs go to
# build/fuzz/corpus/<target>. Any crash, leak, timeout or sanitizer report fails the run
# and leaves its input in build/fuzz/findings/. Usage: tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-45}"; shift || true
# target: seed folders
declare -A seeds=(
  [fuzz_save_reader]="tests/data/save"
  [fuzz_timing_reader]="content/audio/timing"
  [fuzz_schedule_text]="content/stories/schedules"
  [fuzz_string_table]="content/strings"
  [fuzz_script]="tests/scripts"
)
declare -A options=(
  [fuzz_save_reader]="-dict=fuzz/save/save.dict -max_len=20000 -malloc_limit_mb=1"
  [fuzz_script]="-timeout=30"
)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_save_reader fuzz_timing_reader fuzz_schedule_text fuzz_string_table fuzz_script)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${NOMVALE_JOBS:-8}" --target "${targets[@]}"
mkdir -p build/fuzz/findings
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  # shellcheck disable=SC2086
  build/fuzz/fuzz/$t "build/fuzz/corpus/$t" ${seeds[$t]} ${options[$t]:-} -max_total_time="$seconds" \
    -rss_limit_mb=2048 -artifact_prefix="build/fuzz/findings/$t-" -print_final_stats=1 \
    >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz/$t.log")"
  else
    echo "fuzz: $t FAILED (build/fuzz/$t.log, input in build/fuzz/findings/):"; tail -30 "build/fuzz/$t.log"; failed=1
  fi
done
exit "$failed"
