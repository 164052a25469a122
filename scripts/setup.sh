#!/usr/bin/env bash
# Installs every Debian package Parlovox needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins
  libespeak-ng-dev espeak-ng-data flite1-dev
  libsqlite3-dev libxcb1-dev libxcb-keysyms1-dev libsndfile1-dev libsamplerate0-dev libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  # The test of the global shortcuts presses keys through the X server's XTEST extension.
  libxcb-xtest0-dev
  # The end-to-end test of the libpurple binding: an XMPP server and libpurple clients.
  prosody finch tmux dbus-daemon libsasl2-modules
)

# The whole-program test: the GTK Pidgin on an X server with a window manager, a sound server
# whose output is recorded, and a tool that clicks and types like a user. Where they cannot be
# installed that test skips itself, saying which program it misses.
desktop_packages=(pidgin openbox pulseaudio pulseaudio-utils xdotool)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_desktop < <(missing_of "${desktop_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_desktop[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt=("${sudo[@]}" apt-get -qq -y -o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get -qq -o DPkg::Lock::Timeout=600 update
if [ ${#missing[@]} -gt 0 ]; then
  "${apt[@]}" install --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ${#missing_desktop[@]} -gt 0 ]; then
  "${apt[@]}" install --no-install-recommends "${missing_desktop[@]}" >/dev/null ||
    echo "Could not install ${missing_desktop[*]}: the whole-program test with Pidgin will skip." >&2
fi
