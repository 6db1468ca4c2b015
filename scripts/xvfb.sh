# A private Xvfb for a script's real windows, sourced: start_xvfb OUT [XVFB_OPTION...]; 24 bits a pixel,
# or xvfb_depth's when it is set.
# shellcheck shell=sh
# The server picks a free display number and writes it to OUT/display when it is ready; this sets
# xvfb_pid and exports DISPLAY, and stops the script (see OUT/xvfb.log) when the server does not start.
start_xvfb() {
  xvfb_out=$1
  shift
  # A number left from an earlier run must not be read before the new server's is written: the
  # file goes first, and only a whole line counts.
  rm -f "$xvfb_out/display"
  Xvfb -displayfd 3 -screen 0 "1024x768x${xvfb_depth:-24}" "$@" -nolisten tcp -noreset 3>"$xvfb_out/display" 2>"$xvfb_out/xvfb.log" &
  xvfb_pid=$!
  xvfb_tries=0
  while ! grep -q '^[0-9][0-9]*$' "$xvfb_out/display" 2>/dev/null; do
    xvfb_tries=$((xvfb_tries + 1))
    if [ $xvfb_tries -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "$0: Xvfb did not start; see $xvfb_out/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$xvfb_out/display")
  export DISPLAY
}
