#!/bin/sh
# Builds the Debian package into a folder of its own and has lintian look at it: no errors, and
# the programs hardened as Debian builds them, which readelf shows too; the AppStream metadata
# validates without a warning.
#
#   check_package.sh BUILD_DIR [full|unfortified|none]
#
# full (the default) is the package as Debian's compiler builds it; unfortified leaves out libc's
# fortified calls, which clang does not make; none leaves out every hardening check, for the
# sanitizer and Debug builds.
set -eu
build=$1
hardening=${2:-full}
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
# Hardened: the global offset table read-only before main (BIND_NOW and a RELRO segment), libc's
# fortified calls (a __*_chk function) and the stack protector (__stack_chk_fail).
hardened_programs="quib quib-replay"
[ "$hardening" = none ] && hardened_programs=""
for program in $hardened_programs; do
  binary=$out/tree/usr/bin/$program
  readelf -dW "$binary" | grep -q 'BIND_NOW' || { echo "FAIL: $program is not linked with -z now"; exit 1; }
  readelf -lW "$binary" | grep -q 'GNU_RELRO' || { echo "FAIL: $program has no RELRO segment"; exit 1; }
  symbols=$(readelf -sW --dyn-syms "$binary")
  if [ "$hardening" = full ]; then
    echo "$symbols" | grep -q ' __[a-z_]*_chk@' || { echo "FAIL: $program calls no fortified function"; exit 1; }
  fi
  echo "$symbols" | grep -q ' __stack_chk_fail@' || { echo "FAIL: $program has no stack protector"; exit 1; }
done
appstreamcli validate --no-net "$out/tree/usr/share/metainfo/"*.metainfo.xml >"$out/appstream.txt" 2>&1 ||
  { cat "$out/appstream.txt"; echo "FAIL: appstreamcli validate"; exit 1; }
if grep -q '^[EW]:' "$out/appstream.txt"; then
  cat "$out/appstream.txt"
  echo "FAIL: appstreamcli warns about the package's metadata"
  exit 1
fi
# lintian's hardening tags are of its informational kind, shown with -I alone.
lintian -I --fail-on error "$deb" >"$out/lintian.txt" 2>&1 || { cat "$out/lintian.txt"; exit 1; }
cat "$out/lintian.txt"
case $hardening in
  full) unhardened='hardening-' ;;
  unfortified) unhardened='hardening-no-\(relro\|bindnow\|pie\|stackprotector\)' ;;
  *) unhardened='' ;;
esac
if [ -n "$unhardened" ] && grep -q "$unhardened" "$out/lintian.txt"; then
  echo "FAIL: lintian finds the programs not hardened"
  exit 1
fi
echo "$deb: lintian finds no errors and no hardening to add"
