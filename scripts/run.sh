#!/usr/bin/env bash
# Installs what is needed, builds, and starts Parlovox. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The desktop windows are not wired in yet: run the whole program headless on the bundled
# demo conversation and show what it does, one line per action.
exec build/bin/parlovox-sim "${1:-data/demo.script}"
