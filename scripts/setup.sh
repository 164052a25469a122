#!/usr/bin/env bash
# Installs every Debian package Parlovox needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins
  libespeak-ng-dev espeak-ng-data
  libsqlite3-dev libxcb1-dev libxcb-keysyms1-dev libsndfile1-dev libsamplerate0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  # The test of the global shortcuts presses keys through the X server's XTEST extension.
  libxcb-xtest0-dev
  # The end-to-end test of the libpurple binding: an XMPP server and libpurple clients.
  prosody finch tmux dbus-daemon libsasl2-modules
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -qq -o DPkg::Lock::Timeout=600 update
"${sudo[@]}" apt-get -qq -y -o DPkg::Lock::Timeout=600 install --no-install-recommends "${missing[@]}" >/dev/null
