# Pairs figures, sourced by bench/run.sh on its Xvfb: a whole game headless against real time, and
# quib's CPU while it waits for a pick.

echo
echo "== pairs: quib waiting for a pick"
start_quib pairs-quib
click 148 112  # the game key: the menu
click 248 84   # the pairs title: the show, the sweeps and the deal take about 12 s
sleep 14
idle_cpu_percent "$quib_pid" 10
pairs_first=$cpu_stat
pairs_first_fine=$cpu_fine
echo "CPU waiting for the first pick over 10 s: $pairs_first % of one core ($pairs_first_fine % by schedstat)"
click 192 20  # the top left card turns face up
sleep 1
idle_cpu_percent "$quib_pid" 10
pairs_second=$cpu_stat
pairs_second_fine=$cpu_fine
pairs_uss_mb=$(uss_mb "$quib_pid")
pairs_peak_mb=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$quib_pid/status")
echo "CPU waiting for the second pick over 10 s: $pairs_second % of one core ($pairs_second_fine % by schedstat)"
stop_quib

pairs_speed=$(json_value "$out/pairs_bench.json" BM_WholeGame times_real_time)
pairs_game_ms=$(json_value "$out/pairs_bench.json" BM_WholeGame real_time)
row "pairs: a whole game headless, x real time" "$(fmt "$pairs_speed" 0) x" ">= 1000 x" \
  "$(verdict 1000 "<=" "$pairs_speed")"
row "  the same, one game of 98 s (real time per run)" "$(fmt "$pairs_game_ms" 1) ms" "" ""
row "pairs: quib waiting for the first pick, CPU 10 s" "$pairs_first %" "" ""
row "  the same by schedstat" "$pairs_first_fine %" "<= 0.1 %" "$(verdict "$pairs_first_fine" "<=" 0.1)"
row "  waiting for the second pick, one card face up" "$pairs_second %" "" ""
row "  the same by schedstat" "$pairs_second_fine %" "<= 0.1 %" "$(verdict "$pairs_second_fine" "<=" 0.1)"
row "pairs: private memory (USS) after the deal and a pick" "$pairs_uss_mb MB" "<= 4 MB" "$(verdict "$pairs_uss_mb" "<=" 4)"
row "pairs: peak RSS (VmHWM)" "$pairs_peak_mb MB" "< 16 MB" "$(verdict "$pairs_peak_mb" "<" 16)"
