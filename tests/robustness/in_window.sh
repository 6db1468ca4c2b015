#!/bin/sh
# Runs quib-random-player's sessions in the real window on a private Xvfb: PLAYER QUIB QUIB_REPLAY OUT
set -eu
player=$1 quib=$2 replay=$3 out=$4
mkdir -p "$out"
xvfb_pid=""
trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi' EXIT INT TERM
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$out"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER QUIB_SCALE GDK_SCALE QUIB_LANG || true
"$player" --window 3 --minutes 0.25 --quib "$quib" --replay "$replay" --out "$out"
