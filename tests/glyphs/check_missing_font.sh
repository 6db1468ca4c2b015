#!/bin/sh
# Without one of its fonts the glyph table is not built: one line naming the Debian package.
#
#   check_missing_font.sh QUIB_GLYPHS OUTPUT_DIR
set -eu
tool=$1
out=$2
rm -rf "$out"
mkdir -p "$out/empty"
failures=0
# FOLDER WITH FONTS (or none) and the package the message must name.
for case in "$out/empty fonts-unifont" "$(fc-list -f '%{file}\n' Unifont-JP | head -n 1 | xargs dirname) fonts-dejavu-core"; do
  dir=${case% *}
  package=${case##* }
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s/cache</cachedir></fontconfig>\n' \
    "$dir" "$out" >"$out/fonts.conf"
  rm -f "$out/glyphs.bin"
  status=0
  FONTCONFIG_FILE=$out/fonts.conf "$tool" "$out/glyphs.bin" 2>"$out/errors" || status=$?
  if [ $status -ne 1 ]; then
    echo "FAIL: with fonts only from $dir the tool ended with $status"
    failures=$((failures + 1))
  fi
  if [ "$(wc -l <"$out/errors")" -ne 1 ] || ! grep -q "$package" "$out/errors"; then
    echo "FAIL: with fonts only from $dir the errors do not name $package in one line: $(cat "$out/errors")"
    failures=$((failures + 1))
  fi
  if [ -e "$out/glyphs.bin" ]; then
    echo "FAIL: with fonts only from $dir a table was written"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "a missing font stops the table with its package named"
exit $failures
