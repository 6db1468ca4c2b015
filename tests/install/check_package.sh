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
echo "$depends" | grep -q libsdl2-2.0-0 || { echo "FAIL: the package does not depend on libsdl2-2.0-0: $depends"; exit 1; }
# The glyphs are built into the program: no font, nor anything to render one, is needed to run it.
for unwanted in fonts-unifont fonts-dejavu-core libsdl2-ttf libfontconfig libfreetype; do
  if echo "$depends" | grep -q "$unwanted"; then
    echo "FAIL: the package depends on $unwanted: $depends"
    exit 1
  fi
done
# The glyphs built into the programs come from two fonts: the copyright file names both, with
# their licences.
dpkg-deb -x "$deb" "$out/tree"
copyright=$out/tree/usr/share/doc/quib/copyright
for text in "Unifont-JP" "Roman Czyborra, Paul Hardy" "DejaVu Sans Bold" "2003 Bitstream, Inc." \
  "License: OFL-1.1 or GPL-2+ with Font exception, and Bitstream-Vera" "SIL OPEN FONT LICENSE" \
  "License: GPL-2+ with Font exception" "As a special exception, if you create a document which uses this font" \
  "License: Bitstream-Vera" "Bitstream Vera is a trademark of Bitstream, Inc."; do
  grep -qF "$text" "$copyright" || { echo "FAIL: the package's copyright file lacks \"$text\""; exit 1; }
done
if grep -q "example.com" "$copyright"; then
  echo "FAIL: the package's copyright file gives a placeholder address"
  exit 1
fi
lintian --fail-on error "$deb"
echo "$deb: lintian finds no errors"
