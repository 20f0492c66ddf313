#!/usr/bin/env bash
# Checks that the C++ sources are formatted (tools/checks/format.sh), builds and runs every
# test twice: a normal build, then one with AddressSanitizer and UndefinedBehaviorSanitizer
# (any sanitizer report fails the run), with clang-tidy's checks over the sources between
# the two (tools/checks/tidy.sh, on the normal build's compile commands); then runs every
# libFuzzer target for a bounded time (tools/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/install-deps.sh build run test
jobs="$(nproc)"
echo "== format =="
tools/checks/format.sh
for preset in default asan; do
  echo "== $preset build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests =="
  ctest --preset "$preset" -j "$jobs"
  if [[ "$preset" == default ]]; then
    echo "== tidy =="
    tools/checks/tidy.sh -j "$jobs"
  fi
done
echo "== fuzzing (45 s per target) =="
tools/fuzz.sh 45
echo "All tests passed (formatting, normal and sanitizer builds, static checks, fuzzing)."
