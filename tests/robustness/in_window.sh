#!/bin/sh
# Runs quib-random-player's sessions in the real window on a private Xvfb: PLAYER QUIB QUIB_REPLAY OUT
set -eu
player=$1 quib=$2 replay=$3 out=$4
mkdir -p "$out"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
tries=0
while ! grep -q . "$out/display" 2>/dev/null; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 $xvfb 2>/dev/null; then
    echo "$0: Xvfb did not start; see $out/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$out/display")
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER QUIB_SCALE GDK_SCALE || true
"$player" --window 3 --minutes 0.25 --quib "$quib" --replay "$replay" --out "$out"
