#!/bin/sh
# What the Makefile's targets would run, read with make -n (which runs nothing): make install and
# make package never reach the package manager, warnings are errors in the test builds alone, no
# two steps build one tree at once, and a page build without its desktop build says what it needs.
#
#   check_make.sh SOURCE_DIR OUTPUT_DIR
set -eu
source=$1
out=$2
mkdir -p "$out"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The commands a target would run, in a build folder of its own that is never made, as a person's
# make runs them (not with what a make that runs this test hands down).
unset MAKEFLAGS MFLAGS MAKELEVEL WERROR CMAKE_FLAGS || true
commands() {
  make -n -C "$source" BUILD="$out/never-built" "$@" 2>&1
}

for target in install package; do
  commands "$target" >"$out/$target.txt" || true
  if grep -Eq 'install-deps|apt-get|apt |dpkg -i' "$out/$target.txt"; then
    fail "make $target would install packages: $(grep -E 'install-deps|apt-get|apt |dpkg -i' "$out/$target.txt" | head -1)"
  fi
  grep -q 'QUIB_WERROR=OFF' "$out/$target.txt" || fail "make $target builds without QUIB_WERROR=OFF"
done
commands quib >"$out/quib.txt" || true
grep -q 'QUIB_WERROR=OFF' "$out/quib.txt" || fail "make run's build is not QUIB_WERROR=OFF"
grep -q -- '--target quib quib-replay' "$out/quib.txt" || fail "make run does not build quib-replay"
commands test WEB=0 >"$out/test.txt" || true
grep -q 'QUIB_WERROR=ON' "$out/test.txt" || fail "make test's build is not QUIB_WERROR=ON"
if grep -q 'QUIB_WERROR=OFF' "$out/test.txt"; then fail "make test builds some of the tree without -Werror"; fi
# Every step in turn, whatever -j says.
make -p -n -C "$source" BUILD="$out/never-built" -f Makefile clean 2>/dev/null | grep -q '^\.NOTPARALLEL:' ||
  fail "the Makefile is not .NOTPARALLEL"

# The page's build needs the desktop build's resources: without it, one clear message.
if command -v emcmake >/dev/null 2>&1; then
  rm -rf "$out/wasm"
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source" -B "$out/wasm" -DQUIB_HOST_BUILD= >"$out/wasm.txt" 2>&1 &&
    fail "an empty QUIB_HOST_BUILD configures"
  grep -q 'QUIB_HOST_BUILD must name the desktop build whose resources the page embeds' "$out/wasm.txt" ||
    fail "an empty QUIB_HOST_BUILD does not say what it needs: $(tail -5 "$out/wasm.txt")"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed; the commands are in $out"
  exit 1
fi
echo "the Makefile's targets checked"
