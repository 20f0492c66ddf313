#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the C++ sources of src/, tools/, tests/
# and bench/, in parallel, with the compile commands of the default build (configured
# first when missing). Fails on any finding.
#   tools/checks/tidy.sh [-j JOBS] [PATH_REGEX...]   e.g. tools/checks/tidy.sh src/platform/ui/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
jobs="$(nproc)"
if [[ "${1:-}" == "-j" ]]; then
  jobs="$2"
  shift 2
fi
build="$root/build/default"
[[ -f "$build/compile_commands.json" ]] || cmake --preset default >/dev/null
filters=("$@")
[[ ${#filters[@]} -eq 0 ]] && filters=(src/ tools/ tests/ bench/)
patterns=()
for f in "${filters[@]}"; do patterns+=("^$root/$f"); done

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$jobs" -quiet "${patterns[@]}" >"$log" 2>&1 || status=$?
# A header's finding shows once per source that includes it: print each finding once, with
# the lines that explain it.
# (run-clang-tidy always asks for colours: they are taken out.)
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e '^clang-tidy' -e 'warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
  -e '^Use -header-filter' -e '^Running clang-tidy' |
  awk '/: (error|warning): / { show = !seen[$0]++ } show' || true
if [[ $status -ne 0 ]]; then
  echo "tidy: clang-tidy found problems (see above)" >&2
  exit 1
fi
echo "tidy: no findings"
