#!/usr/bin/env bash
# Configures (once) and builds Parlovox with Ninja. Without an argument into ./build; with a
# preset name of CMakePresets.json (for example "sanitize") into that preset's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
case "$preset" in
  default) dir=build ;;
  sanitize) dir=build-sanitize ;;
  *) echo "no such preset: $preset (default or sanitize)" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake --preset "$preset" -Wno-dev >/dev/null
fi
cmake --build "$dir" -- -j"$(nproc)"
