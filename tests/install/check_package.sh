#!/bin/sh
# Builds the Debian package into a folder of its own and has lintian look at it: no errors.
#
#   check_package.sh BUILD_DIR
set -eu
build=$1
out=$build/test-output/package
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/quib_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in fonts-unifont fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0; do
  echo "$depends" | grep -q "$wanted" || { echo "FAIL: the package does not depend on $wanted: $depends"; exit 1; }
done
lintian --fail-on error "$deb"
echo "$deb: lintian finds no errors"
