#!/bin/sh
# Started by Parlovox when the desktop agent or the speech engine cannot be used.
# On Linux both come from Debian packages, which only the administrator can install, so this
# tells the user what to run rather than installing anything itself.
message="Parlovox needs the speech engine (Debian package espeak-ng-data) and Qt's multimedia
libraries. Ask your administrator to run:  scripts/setup.sh  from the Parlovox folder,
or: sudo apt-get install espeak-ng-data libqt6multimedia6"
if command -v notify-send >/dev/null 2>&1; then
  notify-send "Parlovox" "$message" || true
fi
printf '%s\n' "$message" >&2
