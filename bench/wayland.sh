# Quib natively on Wayland, beside the X figures above, sourced by bench/run.sh (which sets build,
# out, quib and the helpers): launch to the first frame, CPU idle on the calculator, the menu and in
# the slot machine's bonus offer, and the memory, under a headless sway (pixman, no GPU) run as the
# unprivileged user when the bench runs as root, driven by sway's own seat and shot by grim.

echo
echo "== natively on Wayland (headless sway)"
pointer=$build/tests/window/quib-test-virtual-pointer
wayland_measured=0
if command -v sway >/dev/null 2>&1 && command -v grim >/dev/null 2>&1 && [ -x "$pointer" ]; then
  wayland_measured=1
fi
if [ $wayland_measured -eq 1 ]; then
  wl_out=$out/wayland
  mkdir -p "$wl_out"
  wl_runtime=$(mktemp -d /tmp/quib-bench-wayland-XXXXXX)
  as_client=""
  if [ "$(id -u)" -eq 0 ]; then as_client="setpriv --reuid=65534 --regid=65534 --clear-groups --"; fi
  # The compositor's user may not reach the build (a private home): it runs copies, from its own
  # runtime folder.
  cp "$quib" "$wl_runtime/quib"
  cp "$pointer" "$wl_runtime/virtual-pointer"
  quib_x=$quib
  quib=$wl_runtime/quib
  pointer=$wl_runtime/virtual-pointer
  printf 'output HEADLESS-1 resolution 1024x768 scale 1\ndefault_border none\ndefault_floating_border none\nxwayland disable\n' \
    >"$wl_runtime/sway.conf"
  if [ "$(id -u)" -eq 0 ]; then chown -R 65534:65534 "$wl_runtime"; fi
  wl_env() {  # COMMAND...: as a client of the bench's sway, with no X display
    # shellcheck disable=SC2086
    env -i PATH=/usr/bin:/bin HOME="$wl_runtime" XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY="$wl_display" \
      SWAYSOCK="$wl_ipc" $as_client "$@"
  }
  wl_spawn() {  # COMMAND...: the same in the background, where $! is then the command's own process
    # shellcheck disable=SC2086
    exec env -i PATH=/usr/bin:/bin HOME="$wl_runtime" XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY="$wl_display" \
      SWAYSOCK="$wl_ipc" $as_client "$@"
  }
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin HOME="$wl_runtime" XDG_RUNTIME_DIR="$wl_runtime" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 $as_client sway --config "$wl_runtime/sway.conf" \
    2>"$wl_out/sway.log" &
  sway_pid=$!
  wl_display=""
  wl_ipc=""
  for _ in $(seq 100); do
    wl_display=$(cd "$wl_runtime" && ls | grep -E '^wayland-[0-9]+$' | head -n 1 || true)
    wl_ipc=$(ls "$wl_runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
    if [ -n "$wl_display" ] && [ -n "$wl_ipc" ]; then break; fi
    sleep 0.1
  done
  wl_spawn "$pointer" >"$wl_out/pointer.out" 2>"$wl_out/pointer.err" &
  pointer_pid=$!
  sleep 0.5
  echo "sway on $wl_display; its logs in $wl_out"

  now_ms() { date +%s%3N; }
  wl_window() {  # sets wx wy: the floating window's place, once it is there (within 10 s)
    wx=""
    for _ in $(seq 1000); do
      place=$(wl_env swaymsg -t get_tree | tr -d ' \n' |
        sed -n 's/.*"type":"floating_con"[^{]*"rect":{"x":\([0-9]*\),"y":\([0-9]*\).*"app_id":"quib".*/\1 \2/p')
      if [ -n "$place" ]; then
        wx=${place% *}
        wy=${place#* }
        return 0
      fi
      sleep 0.01
    done
    return 1
  }
  wl_click() {  # X Y [BUTTON]: in the window, as a person clicks; then the cursor, which sway draws
    # into grim's pictures, leaves the window
    wl_env swaymsg seat seat0 cursor set $((wx + $1)) $((wy + $2)) >/dev/null
    sleep 0.1
    wl_env swaymsg seat seat0 cursor press "button${3:-1}" >/dev/null
    sleep 0.1
    wl_env swaymsg seat seat0 cursor release "button${3:-1}" >/dev/null
    wl_env swaymsg seat seat0 cursor set 0 0 >/dev/null
    sleep 0.3
  }
  wl_start() {  # NAME: quib on sway; sets quib_pid, wx and wy
    wl_spawn "$quib" >"$wl_out/$1.out" 2>"$wl_out/$1.err" &
    quib_pid=$!
    if ! wl_window; then
      echo "$0: quib showed no window on Wayland; see $wl_out/$1.err" >&2
      exit 1
    fi
  }

  # Launch to the first frame: sway maps a window with its first buffer, and says so at once.
  launches=""
  for _ in $(seq 10); do
    wl_spawn swaymsg -m -t subscribe '["window"]' >"$wl_out/events.txt" 2>/dev/null &
    watch_pid=$!
    sleep 0.2
    start=$(now_ms)
    wl_spawn "$quib" >/dev/null 2>>"$wl_out/launch.err" &
    quib_pid=$!
    while ! grep -q '"change": "new"' "$wl_out/events.txt"; do sleep 0.001; done
    launches="$launches $(($(now_ms) - start))"
    stop_quib
    kill "$watch_pid" 2>/dev/null || true
    wait "$watch_pid" 2>/dev/null || true
  done
  wl_launch=$(echo "$launches" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "launch to the first frame on Wayland, ms:$launches"

  wl_start wayland-quib
  sleep 1
  idle_cpu_percent "$quib_pid" 10
  wl_idle_calculator=$cpu_fine
  echo "CPU idle on the calculator on Wayland over 10 s: $wl_idle_calculator % by schedstat"
  wl_click 148 112  # the game key: the menu
  sleep 1
  wl_window
  idle_cpu_percent "$quib_pid" 10
  wl_idle_menu=$cpu_fine
  echo "CPU idle on the game menu on Wayland over 10 s: $wl_idle_menu % by schedstat"
  wl_threads=$(ls "/proc/$quib_pid/task" | wc -l)
  wl_peak_mb=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$quib_pid/status")
  wl_uss_mb=$(uss_mb "$quib_pid")

  # The bonus offer, as the slot machine's figures find it: spun until a win.
  wl_click 248 20  # the slot machine's title
  sleep 1
  wl_click 271 75  # bet 1
  wl_start_button() {
    wl_env grim -g "$((wx + 292)),$((wy + 72)) 24x16" - 2>/dev/null | md5sum
  }
  if spin_to_offer wl_click wl_start_button; then
    echo "CPU waiting in the bonus offer on Wayland over 10 s (after $spins spins): $offer_fine % by schedstat"
  fi
  wl_offer=$offer_fine
  stop_quib
  kill "$pointer_pid" "$sway_pid" 2>/dev/null || true
  wait "$pointer_pid" "$sway_pid" 2>/dev/null || true
  rm -rf "$wl_runtime"
  quib=$quib_x

  row "Wayland: launch to the first frame, quib (median of 10)" "$(fmt "$wl_launch" 1) ms" "" ""
  row "  on X: to the calculator drawn" "$(fmt "$drawn_quib" 1) ms" "" ""
  row "Wayland: quib idle on the calculator, by schedstat" "$wl_idle_calculator %" "<= 0.1 %" \
    "$(verdict "$wl_idle_calculator" "<=" 0.1)"
  row "  on X" "$idle_calculator_fine %" "" ""
  row "Wayland: quib idle on the game menu, by schedstat" "$wl_idle_menu %" "<= 0.1 %" "$(verdict "$wl_idle_menu" "<=" 0.1)"
  row "  on X" "$idle_menu_fine %" "" ""
  row "Wayland: quib waiting in the bonus offer, by schedstat" "${wl_offer:-?} %" "<= 0.5 %" \
    "$(verdict "$wl_offer" "<=" 0.5)"
  row "  on X" "${slots_offer_fine:-?} %" "" ""
  row "Wayland: peak RSS (VmHWM), SDL's renderer in software" "$wl_peak_mb MB" "" ""
  row "Wayland: private memory (USS)" "$wl_uss_mb MB" "" ""
  row "Wayland: quib's threads (the renderer's among them)" "$wl_threads" "" ""
else
  echo "not measured: sway, grim and the tests' virtual pointer (make test builds it) are needed"
fi
