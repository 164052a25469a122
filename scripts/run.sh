#!/usr/bin/env bash
# Installs what is needed, builds, and starts Parlovox. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # The main window, on a simulated messenger client that plays a short demo chat. Without
  # character files of the user's own, the characters of the program folder are used.
  exec build/bin/parlovox "$@"
fi
# No display: run the whole program headless on the bundled demo conversation and show what
# it does, one line per action.
echo "No display found: reading the demo conversation headless." >&2
exec build/bin/parlovox-sim data/demo.script
