#!/bin/sh
# Installs Quib into a staging folder, as a packager would, and checks the installed tree: every
# file at its place, the desktop entry and the AppStream metadata valid, the icons at their
# sizes, the manual pages rendering.
#
#   check_install.sh BUILD_DIR
set -eu
build=$1
stage=$build/test-output/install-stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$build/test-output/install.log"
root=$stage/usr
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

metainfo=share/metainfo/io.github.quib.Quib.metainfo.xml
for file in bin/quib bin/quib-replay share/applications/quib.desktop $metainfo \
  share/man/man1/quib.1.gz share/man/man1/quib-replay.1.gz share/doc/quib/copyright share/doc/quib/changelog.gz; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
for program in quib quib-replay; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
  version=$("$root/bin/$program" --version) || fail "$program --version failed"
  [ "$version" = "$program 1.0" ] || fail "$program --version says \"$version\""
done

# The icon name of the desktop entry is found in the hicolor theme, at every size.
icon=$(sed -n 's/^Icon=//p' "$root/share/applications/quib.desktop")
[ "$icon" = quib ] || fail "the desktop entry's icon is \"$icon\""
for size in 32 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no $size px icon"
    continue
  fi
  # The PNG header: the signature, then the width and height of the IHDR chunk.
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dimensions" = "${size}x${size}" ] || fail "the $size px icon is $dimensions"
done

desktop-file-validate "$root/share/applications/quib.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/$metainfo" >"$build/test-output/appstream.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$build/test-output/appstream.txt")"
if grep -q '^[EW]:' "$build/test-output/appstream.txt"; then
  cat "$build/test-output/appstream.txt"
  fail "appstreamcli finds errors or warnings"
fi
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$root/$metainfo")
[ -f "$root/share/applications/$launchable" ] || fail "the metadata launches $launchable, which is not installed"

for page in quib quib-replay; do
  text=$(MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>"$build/test-output/man-$page.err") ||
    fail "man -l $page.1.gz failed"
  echo "$text" | grep -q "^NAME" || fail "the $page page has no NAME section"
  echo "$text" | grep -q "^ *$page - " || fail "the $page page does not name $page"
  [ ! -s "$build/test-output/man-$page.err" ] || fail "man -l $page.1.gz warns: $(cat "$build/test-output/man-$page.err")"
done
# Each key's name reads right where the terminal has its glyphs (the D\(hAG key as D⇔G) and
# readably where it has ASCII alone (D<=>G); no text is lost for want of a glyph, for which man
# would warn, and nothing but ASCII reaches an ASCII terminal.
for case in "C.UTF-8 D⇔G" "C D<=>G"; do
  locale=${case%% *}
  key=${case#* }
  for page in quib quib-replay; do
    text=$(LC_ALL=$locale MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>"$build/test-output/man-$page-$locale.err") ||
      fail "man -l $page.1.gz failed in $locale"
    [ ! -s "$build/test-output/man-$page-$locale.err" ] ||
      fail "man -l $page.1.gz warns in $locale: $(cat "$build/test-output/man-$page-$locale.err")"
    if [ "$locale" = C ] && printf '%s' "$text" | LC_ALL=C grep -q "$(printf '[\200-\377]')"; then
      fail "man -l $page.1.gz writes bytes that are not ASCII in the C locale"
    fi
    [ "$page" = quib ] || continue
    names=$(printf '%s\n' "$text" | LC_ALL=C grep -o 'D[^[:alnum:][:space:]]*G' | sort -u)
    [ "$names" = "$key" ] || fail "the quib page names the game key $(echo $names) in $locale, not $key"
  done
done
# Where a new player looks: how to play each game, in the manual page.
text=$(MANWIDTH=80 man -l "$root/share/man/man1/quib.1.gz" 2>/dev/null)
for heading in "^HOW TO PLAY" "^ *The slot machine" "^ *Reversi" "^ *Pairs"; do
  echo "$text" | grep -q "$heading" || fail "the quib page has no heading $heading"
done
# The desktop entry speaks the program's own language too.
for key in Name Comment; do
  grep -q "^$key\[ja\]=." "$root/share/applications/quib.desktop" || fail "the desktop entry has no $key[ja]"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed in $stage"
  exit 1
fi
echo "installed tree in $stage checked"
