#!/bin/sh
# Runs Quib's benchmarks and prints the figures beside their goals.
#
#   bench/run.sh BUILD_DIR      (make bench builds first; this script builds nothing)
#
# It starts its own Xvfb for everything that needs a display: the SDL front end's timing, quib idle
# on the calculator (CPU over 10 s, from /proc, all threads), its peak memory, launch to mapped window
# beside xcalc and on to the calculator drawn, and the close request to exit; the present's cost and
# the launch again on a second Xvfb of 16 bits a pixel; the page in Chromium, and its waits in
# Firefox and WebKit too, when it has been built (make web, and make test for its client); and the
# launch, the idle CPU and the memory natively on Wayland, under a headless sway.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
quib=$build/quib
for program in "$quib" "$build/bench/engine_bench" "$build/bench/services_bench" "$build/bench/sdl_front_end_bench" \
  "$build/bench/launch_bench" "$build/bench/minimal_sdl_window" "$build/bench/slots_bench" "$build/bench/reversi_bench" \
  "$build/bench/pairs_bench" "$build/bench/input_latency_bench"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is missing: build with the test packages first (make bench)" >&2
    exit 1
  fi
done
for tool in Xvfb xdotool xcalc xwd; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$0: $tool is missing (make bench installs it)" >&2
    exit 1
  fi
done

out=$build/bench-output
rm -rf "$out"
mkdir -p "$out"
xvfb_pid=""
xvfb16_pid=""
quib_pid=""
sway_pid=""
pointer_pid=""
cleanup() {
  if [ -n "$quib_pid" ]; then kill "$quib_pid" 2>/dev/null || true; fi
  if [ -n "$pointer_pid" ]; then kill "$pointer_pid" 2>/dev/null || true; fi
  if [ -n "$sway_pid" ]; then kill "$sway_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb16_pid" ]; then kill "$xvfb16_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

# --- The display.
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb "$out" -dpi 96
# The program is measured as it ships: no video driver is forced on it.
unset SDL_VIDEODRIVER WAYLAND_DISPLAY || true
echo "Xvfb on $DISPLAY; figures and logs in $out"

# --- Google Benchmark programs.
run_benchmark() {
  name=$1
  shift
  echo
  echo "== $name"
  "$build/bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@"
}
run_benchmark engine_bench
run_benchmark services_bench
run_benchmark sdl_front_end_bench

# --- The present and the launch on a screen of 16 bits a pixel (RGB565, as VNC and remote desktops
# give), on a second Xvfb; the rest runs on the first.
echo
echo "== a screen of 16 bits a pixel: the present of the whole frame, and the launch"
mkdir -p "$out/16-bits"
display24=$DISPLAY
xvfb24_pid=$xvfb_pid
xvfb_depth=16
start_xvfb "$out/16-bits" -dpi 96
xvfb_depth=24
xvfb16_pid=$xvfb_pid
xvfb_pid=$xvfb24_pid
# Narrow and wide each in a run of its own; a crash is a figure too, which the table gives.
for wide in 0 1; do
  status=0
  "$build/bench/sdl_front_end_bench" --benchmark_filter="BM_PresentWholeFrame/wide:$wide/" \
    --benchmark_out="$out/sdl_front_end_bench_16_$wide.json" --benchmark_out_format=json || status=$?
  if [ $status -ne 0 ]; then echo "sdl_front_end_bench ended with status $status on 16 bits"; fi
  if [ $wide -eq 0 ]; then present16_status_0=$status; else present16_status_1=$status; fi
done
"$build/bench/launch_bench" 10 quib="$quib" sdl="$build/bench/minimal_sdl_window" | tee "$out/launch16.txt"
kill "$xvfb16_pid" 2>/dev/null || true
wait "$xvfb16_pid" 2>/dev/null || true
xvfb16_pid=""
DISPLAY=$display24
export DISPLAY

# A value from Google Benchmark's JSON: FILE BENCHMARK-NAME KEY (one key per line in that format).
json_value() {
  awk -v want="$2" -v key="\"$3\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
    name == want && $1 == key { value = $2; gsub(/,/, "", value); print value; exit }
  ' "$1"
}

# --- quib idle on the calculator, then its peak memory after some use.
click() {  # X Y [BUTTON]: as a person clicks
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 mousedown "${3:-1}" sleep 0.1 mouseup "${3:-1}" sleep 0.3
}
cpu_ticks() {  # utime + stime of the process, in clock ticks; the name in brackets may hold spaces
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
cpu_ns() {  # the scheduler's count of the time on a processor, in nanoseconds, finer than ticks, summed
  # over every thread of the process: SDL's and the X library's threads wake too. A thread that ends
  # meanwhile takes its count with it; quib starts none while it waits.
  cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.0f", ns }'
}
idle_cpu_percent() {  # PID SECONDS: sets cpu_stat (from utime + stime) and cpu_fine (from schedstat)
  ticks_before=$(cpu_ticks "$1")
  ns_before=$(cpu_ns "$1")
  sleep "$2"
  ticks_after=$(cpu_ticks "$1")
  ns_after=$(cpu_ns "$1")
  cpu_stat=$(awk -v d=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" -v s="$2" \
    'BEGIN { printf "%.2f", 100 * d / hz / s }')
  cpu_fine=$(awk -v a="$ns_after" -v b="$ns_before" -v s="$2" 'BEGIN { printf "%.3f", 100 * (a - b) / 1e9 / s }')
}

uss_mb() {  # PID: private memory, clean and dirty, from smaps_rollup
  awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { printf "%.1f", kb / 1024 }' "/proc/$1/smaps_rollup"
}
start_quib() {  # NAME: starts quib, its output in $out/NAME.out and .err; sets quib_pid and window
  "$quib" >"$out/$1.out" 2>"$out/$1.err" &
  quib_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --all --pid "$quib_pid" --class quib | head -n 1)
  if [ -z "$window" ]; then
    echo "$0: quib showed no window; see $out/$1.err" >&2
    exit 1
  fi
}
unended=0
stop_quib() {  # SDL turns SIGTERM into a quit, which ends the program like a close; one that still
  # runs 5 s later is killed, and counted for the table
  kill "$quib_pid"
  tries=0
  # Until it is a zombie, waiting for the wait below.
  while state=$(sed 's/.*) //' "/proc/$quib_pid/stat" 2>/dev/null | awk '{ print $1 }') &&
    [ -n "$state" ] && [ "$state" != Z ]; do
    tries=$((tries + 1))
    if [ $tries -gt 50 ]; then
      echo "quib still runs 5 s after SIGTERM: killed"
      kill -9 "$quib_pid"
      unended=$((unended + 1))
      break
    fi
    sleep 0.1
  done
  wait "$quib_pid" || true
  quib_pid=""
}
# Spin until a win: the offer is the only state of the slot machine that keeps drawing while it
# waits, the START button's frame in a new colour each frame. It is told by those pixels, not by the
# CPU it costs.
in_offer() {  # SHOT: whether the START button's pixels, as SHOT prints them, change within about half a second
  first=$($1)
  for _ in 1 2 3 4; do
    sleep 0.1
    if [ "$($1)" != "$first" ]; then return 0; fi
  done
  return 1
}
spin_to_offer() {  # CLICK SHOT: spins, the bet made, by CLICK X Y in the window, at most 40 times, until
  # the offer; sets spins, and offer_cpu and offer_fine to quib's CPU over 10 s in it (empty without a win)
  spins=0
  offer_cpu=""
  offer_fine=""
  while [ $spins -lt 40 ]; do
    spins=$((spins + 1))
    $1 303 80  # START
    sleep 0.3
    $1 247 48  # the three STOPs
    $1 275 48
    $1 303 48
    sleep 1.5
    if in_offer "$2"; then
      idle_cpu_percent "$quib_pid" 10
      # shellcheck disable=SC2034 # read by the scripts that call it
      offer_cpu=$cpu_stat
      offer_fine=$cpu_fine
      return 0
    fi
  done
  return 1
}

echo
echo "== quib idle and its memory"
start_quib quib
sleep 1
idle_cpu_percent "$quib_pid" 10
idle_calculator=$cpu_stat
idle_calculator_fine=$cpu_fine
echo "CPU idle on the calculator over 10 s: $idle_calculator % of one core ($idle_calculator_fine % by schedstat)"
click 148 112  # the game key: the menu
sleep 1
idle_cpu_percent "$quib_pid" 10
idle_menu=$cpu_stat
idle_menu_fine=$cpu_fine
echo "CPU idle on the game menu over 10 s: $idle_menu % of one core ($idle_menu_fine % by schedstat)"
click 148 112  # back
for key in "20 88" "116 112" "52 88" "84 112"; do
  # shellcheck disable=SC2086
  click $key
done
click 84 64 3
click 84 64 3
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$quib_pid/status")
echo "peak RSS (VmHWM) after start-up, idling, the menu, a sum and two right clicks: $peak_kb kB"
stop_quib

# --- Launch to mapped window beside xcalc, and close request to exit.
echo
echo "== launch and close (10 runs each, in turn)"
"$build/bench/launch_bench" 10 quib="$quib" sdl="$build/bench/minimal_sdl_window" xcalc=xcalc | tee "$out/launch.txt"
figure() {  # NAME [FILE]: the median
  awk -v want="$1" '$1 == "figure" && $2 == want { print $4 }' "${2:-$out/launch.txt}"
}
# --- A press to the frame that answers it, and the private memory after it.
echo
echo "== input latency (XTest press to the frame on the server)"
"$build/bench/input_latency_bench" "$quib" | tee "$out/latency.txt"
latency_field() {  # NAME FIELD
  awk -v want="$1" -v field="$2" '$1 == "figure" && $2 == want { for (i = 3; i < NF; ++i) if ($i == field) print $(i + 1) }' \
    "$out/latency.txt"
}
latency_calculator=$(latency_field latency_ms_calculator median)
latency_calculator_max=$(latency_field latency_ms_calculator max)
latency_typed=$(latency_field latency_ms_calculator_key median)
latency_typed_max=$(latency_field latency_ms_calculator_key max)
latency_reversi=$(latency_field latency_ms_reversi_turn median)
latency_reversi_max=$(latency_field latency_ms_reversi_turn max)
latency_uss_mb=$(awk '$1 == "figure" && $2 == "uss_kb" { printf "%.1f", $3 / 1024 }' "$out/latency.txt")

launch_quib=$(figure launch_ms_quib)
launch_xcalc=$(figure launch_ms_xcalc)
launch_sdl=$(figure launch_ms_sdl)
drawn_quib=$(figure drawn_ms_quib)
close_quib=$(figure close_ms_quib)
launch16_quib=$(figure launch_ms_quib "$out/launch16.txt")
launch16_sdl=$(figure launch_ms_sdl "$out/launch16.txt")
drawn16_quib=$(figure drawn_ms_quib "$out/launch16.txt")

# --- The table.
service_ns=$(json_value "$out/sdl_front_end_bench.json" BM_ServicePointIdle/iterations:6000/manual_time median_ns)
service_mean_ns=$(json_value "$out/sdl_front_end_bench.json" BM_ServicePointIdle/iterations:6000/manual_time real_time)
pause_ms=$(json_value "$out/sdl_front_end_bench.json" BM_Pause1Overshoot/drawing:0/iterations:300/manual_time mean_overshoot_ms)
pause_drawing_ms=$(json_value "$out/sdl_front_end_bench.json" BM_Pause1Overshoot/drawing:1/iterations:300/manual_time median_overshoot_ms)
key_us=$(json_value "$out/services_bench.json" BM_KeyPress/digit_to_1000_chars/iterations:40/manual_time median_us)
key_plus_us=$(json_value "$out/services_bench.json" BM_KeyPress/plus_on_1000_chars/iterations:40/manual_time median_us)
typed_us=$(json_value "$out/services_bench.json" BM_KeyPressByKeyboard/digit_to_1000_chars/iterations:40/manual_time median_us)
typed_plus_us=$(json_value "$out/services_bench.json" BM_KeyPressByKeyboard/plus_on_1000_chars/iterations:40/manual_time median_us)
typed_short_us=$(json_value "$out/services_bench.json" BM_KeyPressByKeyboard/digit_on_short_entry/iterations:40/manual_time median_us)
clicked_short_us=$(json_value "$out/services_bench.json" BM_KeyPress/digit_on_short_entry/iterations:40/manual_time median_us)
compose_us=$(json_value "$out/services_bench.json" BM_ComposeFrame/narrow_same_display real_time)
compose_new_us=$(json_value "$out/services_bench.json" BM_ComposeFrame/narrow_new_short_display real_time)
peak_mb=$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
ratio=$(awk -v q="$launch_quib" -v x="$launch_sdl" 'BEGIN { if (x > 0) printf "%.3f", q / x; else print "?" }')
ratio16=$(awk -v q="$launch16_quib" -v x="$launch16_sdl" 'BEGIN { if (x > 0) printf "%.3f", q / x; else print "?" }')
present_narrow_us=$(json_value "$out/sdl_front_end_bench.json" BM_PresentWholeFrame/wide:0/iterations:150/manual_time present_us)
present_wide_us=$(json_value "$out/sdl_front_end_bench.json" BM_PresentWholeFrame/wide:1/iterations:150/manual_time present_us)
present16_narrow_us=$(json_value "$out/sdl_front_end_bench_16_0.json" BM_PresentWholeFrame/wide:0/iterations:150/manual_time present_us 2>/dev/null || true)
present16_wide_us=$(json_value "$out/sdl_front_end_bench_16_1.json" BM_PresentWholeFrame/wide:1/iterations:150/manual_time present_us 2>/dev/null || true)

fmt() {  # VALUE DECIMALS
  awk -v v="$1" -v d="$2" 'BEGIN { if (v == "") print "?"; else printf(sprintf("%%.%df", d), v) }'
}
missed=0
row() {  # FIGURE MEASURED GOAL VERDICT
  printf '%-52s %-14s %-28s %s\n' "$1" "$2" "$3" "$4"
  if [ "$4" = "MISSED" ]; then missed=$((missed + 1)); fi
}
verdict() {  # VALUE OP LIMIT: either side may be the figure measured, and "?" when it is missing
  awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
    if (v == "" || l == "") { print "?"; exit }
    ok = (op == "<") ? (v < l) : (v <= l)
    print ok ? "met" : "MISSED" }'
}
echo
echo "== figures"
row "figure" "measured" "goal" ""
row "service point, no pending event (real, median)" "$(fmt "$service_ns" 1) ns" "< 200 ns" "$(verdict "$service_ns" "<" 200)"
row "  the same, mean over all calls, pumps included" "$(fmt "$service_mean_ns" 1) ns" "" ""
row "Pause(1) overshoot, polling (real, mean of 300)" "$(fmt "$pause_ms" 3) ms" "< 0.5 ms" "$(verdict "$pause_ms" "<" 0.5)"
row "  a frame presented in each pause (median)" "$(fmt "$pause_drawing_ms" 3) ms" "< 0.5 ms" "$(verdict "$pause_drawing_ms" "<" 0.5)"
row "key press, 1,000-character entry (headless)" "$(fmt "$key_us" 1) us" "well under 1 ms (< 0.1 ms)" "$(verdict "$key_us" "<" 100)"
row "  + on a 1,000-character entry (headless)" "$(fmt "$key_plus_us" 1) us" "well under 1 ms (< 0.1 ms)" "$(verdict "$key_plus_us" "<" 100)"
# A key of the keyboard takes the mouse's path from the cap on; a tenth more allows for the noise.
row "  typed on the keyboard, 1,000-character entry" "$(fmt "$typed_us" 1) us" "<= the click's (+10 %)" "$(verdict "$typed_us" "<=" "$(awk -v m="$key_us" 'BEGIN { if (m != "") print m * 1.1 }')")"
row "  typed +, 1,000-character entry" "$(fmt "$typed_plus_us" 1) us" "<= the click's (+10 %)" "$(verdict "$typed_plus_us" "<=" "$(awk -v m="$key_plus_us" 'BEGIN { if (m != "") print m * 1.1 }')")"
row "  typed / clicked digit, short entry" "$(fmt "$typed_short_us" 1) / $(fmt "$clicked_short_us" 1) us" "" ""
row "compositing one frame, display unchanged" "$(fmt "$compose_us" 1) us" "" ""
row "compositing one frame, new display text" "$(fmt "$compose_new_us" 1) us" "" ""
row "present of the whole frame, 24 bits, narrow (CPU)" "$(fmt "$present_narrow_us" 1) us" "" ""
row "  wide" "$(fmt "$present_wide_us" 1) us" "" ""
present16_row() {  # LABEL FIGURE STATUS: a run that crashed wrote no figure
  if [ "$3" -eq 0 ]; then
    row "$1" "$(fmt "$2" 1) us" "runs on" "met"
  else
    row "$1" "status $3" "runs on" "MISSED"
  fi
}
present16_row "present of the whole frame, 16 bits, narrow (CPU)" "$present16_narrow_us" "$present16_status_0"
present16_row "  wide" "$present16_wide_us" "$present16_status_1"
row "quib idle on the calculator, CPU over 10 s" "$idle_calculator %" "" ""
row "  the same by schedstat (all threads)" "$idle_calculator_fine %" "<= 0.1 %" "$(verdict "$idle_calculator_fine" "<=" 0.1)"
row "  idle on the game menu" "$idle_menu %" "" ""
row "  the same by schedstat" "$idle_menu_fine %" "<= 0.1 %" "$(verdict "$idle_menu_fine" "<=" 0.1)"
row "a press to the frame that answers it, calculator (median of 20)" "$(fmt "$latency_calculator" 2) ms" "" ""
row "  the slowest of the 20" "$(fmt "$latency_calculator_max" 2) ms" "<= 20 ms" "$(verdict "$latency_calculator_max" "<=" 20)"
row "  the same key typed (median of 20)" "$(fmt "$latency_typed" 2) ms" "<= the press's + 1 ms" "$(verdict "$latency_typed" "<=" "$(awk -v m="$latency_calculator" 'BEGIN { if (m != "") print m + 1 }')")"
row "  the slowest of the 20 typed" "$(fmt "$latency_typed_max" 2) ms" "<= 20 ms" "$(verdict "$latency_typed_max" "<=" 20)"
row "  in reversi's turn (median of 6)" "$(fmt "$latency_reversi" 2) ms" "" ""
row "  the slowest of the 6" "$(fmt "$latency_reversi_max" 2) ms" "<= 20 ms" "$(verdict "$latency_reversi_max" "<=" 20)"
row "private memory (USS) after the calculator and reversi" "$(fmt "$latency_uss_mb" 1) MB" "<= 4 MB" "$(verdict "$latency_uss_mb" "<=" 4)"
row "peak RSS (VmHWM)" "$peak_mb MB" "< 16 MB" "$(verdict "$peak_mb" "<" 16)"
row "launch to mapped window, quib (median of 10)" "$(fmt "$launch_quib" 1) ms" "" ""
row "launch to the calculator drawn, quib (median of 10)" "$(fmt "$drawn_quib" 1) ms" "" ""
row "launch to mapped window, smallest SDL2 window (median)" "$(fmt "$launch_sdl" 1) ms" "" ""
row "launch to mapped window, xcalc (median of 10)" "$(fmt "$launch_xcalc" 1) ms" "" ""
row "  quib / smallest SDL2 window" "$ratio" "<= 1.15" "$(verdict "$ratio" "<=" 1.15)"
row "launch to mapped window, 16 bits, quib (median of 10)" "$(fmt "$launch16_quib" 1) ms" "" ""
row "  the calculator drawn" "$(fmt "$drawn16_quib" 1) ms" "" ""
row "  smallest SDL2 window" "$(fmt "$launch16_sdl" 1) ms" "" ""
row "  quib / smallest SDL2 window" "$ratio16" "<= 1.15" "$(verdict "$ratio16" "<=" 1.15)"
row "close request to exit, quib (median of 10)" "$(fmt "$close_quib" 1) ms" "<= 500 ms" "$(verdict "$close_quib" "<=" 500)"
# --- Each game's own figures: bench/GAME.sh plays into the game on this display and adds rows.
for game in slots reversi pairs; do
  run_benchmark "${game}_bench" >"$out/${game}_bench.txt" 2>&1 || { cat "$out/${game}_bench.txt"; exit 1; }
  # shellcheck disable=SC1090
  . "$(dirname "$0")/$game.sh"
done

# --- The same window natively on Wayland, beside X's figures.
# shellcheck source=bench/wayland.sh
. "$(dirname "$0")/wayland.sh"

# --- The page in Chromium (its waits in Firefox and WebKit too), when make web and the browser
# test's client have been built.
echo
echo "== the page"
if [ -f "$build/web/index.html" ] && [ -d "$build/npm/node_modules/playwright-core" ] && [ -x "$build/bench/region_watch" ] &&
  command -v "${QUIB_CHROMIUM:-chromium}" >/dev/null 2>&1; then
  bench=$(dirname "$0")
  NODE_PATH=$build/npm/node_modules node "$bench/web_page.js" "$build/web" "$build/quib-replay" | tee "$out/web_page.txt"
  NODE_PATH=$build/npm/node_modules node "$bench/web_waiting.js" "$build/web" | tee "$out/web_waiting.txt"
  NODE_PATH=$build/npm/node_modules node "$bench/web_payout.js" "$build/web" "$build/quib-replay" "$quib" \
    "$build/bench/region_watch" | tee "$out/web_payout.txt"
  payout_figure() {  # NAME: a figure line of web_payout.js
    awk -v want="$1" '$1 == "figure" && $2 == want { print $3 }' "$out/web_payout.txt"
  }
  payout_page=$(payout_figure payout_ms_page)
  payout_window=$(payout_figure payout_ms_window)
  payout_percent=$(awk -v p="$payout_page" -v w="$payout_window" 'BEGIN { if (p != "" && w > 0) printf "%.2f", (p / w - 1) * 100 }')
  payout_off=$(awk -v d="$payout_percent" 'BEGIN { if (d != "") print (d < 0 ? -d : d) }')
  row "a payout of 100 credits in the page (median of 3)" "$(fmt "$payout_page" 0) ms" "" ""
  row "  in the window under Xvfb (median of 3)" "$(fmt "$payout_window" 0) ms" "" ""
  row "  the page beside the window" "${payout_percent:-?} %" "within 5 %" "$(verdict "$payout_off" "<=" 5)"
else
  echo "not measured: make web and make test build the page and its client first"
fi

row "quib runs that SIGTERM did not end within 5 s" "$unended" "0" "$(verdict "$unended" "<=" 0)"

echo
if [ $missed -eq 0 ]; then
  echo "every goal met"
else
  echo "$missed goal(s) missed"
fi
