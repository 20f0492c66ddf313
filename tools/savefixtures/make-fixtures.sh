#!/usr/bin/env bash
# Regenerates tests/data/save/*.no with the Mono runtime's binary formatter (packages
# mono-mcs and mono-runtime: tools/install-deps.sh content). The test suite uses the
# committed files and does not need Mono.
#   make-fixtures.sh [FOLDER]     writes the fixtures (default: tests/data/save)
#   make-fixtures.sh --dump FILE  prints the names of FILE as the runtime reads it
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in mcs mono; do
  command -v "$tool" >/dev/null || { echo "make-fixtures: $tool is missing; run tools/install-deps.sh content" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -target:library -out:"$work/Assembly-CSharp.dll" "$here/SaveData.cs"
mcs -nologo -target:exe -r:"$work/Assembly-CSharp.dll" -out:"$work/MakeFixtures.exe" "$here/MakeFixtures.cs"
if [ "${1:-}" = "--dump" ]; then
  mono "$work/MakeFixtures.exe" --dump "$2"
  exit
fi
out="${1:-$here/../../tests/data/save}"
mono "$work/MakeFixtures.exe" "$out"
echo "make-fixtures: wrote $(cd "$out" && ls *.no | tr '\n' ' ')"
