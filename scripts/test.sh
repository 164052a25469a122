#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Ends with CTest's summary line.
# `scripts/test.sh sanitize` does the same in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (folder build-sanitize), where any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/setup.sh
bash scripts/build.sh "$preset"

# Tests never touch the user's own settings, lock or display.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_DATA_HOME="$runtime/data"
export QT_QPA_PLATFORM=offscreen

ctest --preset "$preset" -j"$(nproc)"
