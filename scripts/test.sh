#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

# Tests never touch the user's own settings, lock or display.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_DATA_HOME="$runtime/data"
export QT_QPA_PLATFORM=offscreen

cd build
ctest --output-on-failure -j"$(nproc)"
