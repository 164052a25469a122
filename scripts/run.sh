#!/usr/bin/env bash
# Installs what is needed, builds, and starts Parlovox. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/src/parlovox "$@"
