#!/usr/bin/env bash
# Installs the Debian packages of one or more groups of tools/debian-packages.txt
# (build, run, test, content; default: build run test). Uses sudo when not root and
# skips packages that are already installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/debian-packages.txt"
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build run test)

wanted=()
for group in "${groups[@]}"; do
  found=0
  while IFS= read -r line; do
    line="${line%%#*}"; line="$(echo "$line" | xargs)"
    [ -z "$line" ] && continue
    if [[ "$line" =~ ^\[(.*)\]$ ]]; then
      current="${BASH_REMATCH[1]}"; [ "$current" = "$group" ] && found=1; continue
    fi
    [ "${current:-}" = "$group" ] && wanted+=("$line")
  done < "$list"
  [ $found -eq 1 ] || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
done

missing=()
for entry in "${wanted[@]}"; do
  pkg="${entry%%:*}"
  # "package:command" is skipped when the command is already on PATH (another install)
  if [[ "$entry" == *:* ]] && command -v "${entry#*:}" >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
