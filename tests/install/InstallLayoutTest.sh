#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks that the result is a complete,
# runnable desktop program: the program folder whole under lib/parlovox, relative links in bin/
# that resolve to it, the desktop entry, the icon and the notes, nothing of the tests; then runs
# the bundled demo conversation headless through the installed scenario runner.
# Usage: InstallLayoutTest.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

folder=$prefix/lib/parlovox
for program in parlovox parlovox-sim parlovox-agent-options parlovox-charview updater.exe \
               MSAGENT.exe tv_enua.exe; do
  [ -f "$folder/$program" ] && [ -x "$folder/$program" ] || fail "$program is not an executable in lib/parlovox"
done
[ -s "$folder/parlovox.conf" ] || fail "parlovox.conf is missing"
[ -s "$folder/demo.script" ] || fail "demo.script is missing"

for link in parlovox parlovox-sim parlovox-charview; do
  path=$prefix/bin/$link
  if [ ! -L "$path" ]; then fail "bin/$link is not a symbolic link"; continue; fi
  # Relative, so that the prefix can move (a package's staging folder, a DESTDIR).
  case $(readlink "$path") in /*) fail "bin/$link points to an absolute path" ;; esac
  [ "$(readlink -f "$path")" = "$(readlink -f "$folder/$link")" ] || fail "bin/$link does not lead to lib/parlovox/$link"
done

count() { find "$1" -maxdepth 1 -type f -name "$2" 2>/dev/null | wc -l; }
[ "$(count "$folder/sounds/default" '*.wav')" -eq 44 ] || fail "sounds/default does not hold the 44 sounds"
[ "$(count "$folder/agent/msagent/chars" '*.acs')" -eq 6 ] || fail "agent/msagent/chars does not hold the 6 characters"
[ "$(count "$folder/CharPics" '*.gif')" -eq 6 ] || fail "CharPics does not hold the 6 pictures"

# Nothing of the tests, benchmarks or build-time generators.
unwanted=$(find "$prefix" \( -name '*_tests' -o -name '*bench*' -o -name 'parlovox_test_child' \
                             -o -name 'parlovox-chargen' -o -name 'parlovox-soundgen' \
                             -o -name 'parlovox-icongen' -o -name '*fuzz*' -o -name '*.a' \) -print)
[ -z "$unwanted" ] || fail "installed but not part of the program: $unwanted"

desktop=$prefix/share/applications/parlovox.desktop
if [ ! -f "$desktop" ]; then
  fail "share/applications/parlovox.desktop is missing"
elif command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "parlovox.desktop does not validate"
else
  [ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] || fail "parlovox.desktop lacks its group header"
  for key in 'Type=Application' 'Name=Parlovox' 'Exec=parlovox' 'Icon=parlovox' \
             'Terminal=false' 'Categories=Network;InstantMessaging;Qt;'; do
    grep -qxF "$key" "$desktop" || fail "parlovox.desktop lacks $key"
  done
  grep -q '^Comment=.' "$desktop" || fail "parlovox.desktop lacks a Comment"
fi
icons=$(find "$prefix/share/icons/hicolor" -path '*/apps/parlovox.png' 2>/dev/null)
[ -n "$icons" ] || fail "no icon under share/icons/hicolor"
for icon in $icons; do
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
done
for doc in README.md NOTICE; do
  [ -s "$prefix/share/doc/parlovox/$doc" ] || fail "share/doc/parlovox/$doc is missing"
done

# The installed scenario runner reads the bundled demo conversation from the prefix.
trace=$(cd / && QT_QPA_PLATFORM=offscreen "$prefix/bin/parlovox-sim" "$folder/demo.script") ||
  fail "the installed parlovox-sim failed on the demo conversation"
grep -q '"op":"Speak"' <<<"$trace" || fail "the demo conversation spoke no line: $trace"

[ "$failures" -eq 0 ] && echo "install layout: all checks passed"
exit "$failures"
