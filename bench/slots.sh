# The slot machine's figures, sourced by bench/run.sh (which sets build, out, DISPLAY and the helpers):
# the headless jackpot run against real time, quib waiting for the player in the game and waiting in
# the bonus offer (CPU under Xvfb), and its peak memory after playing.

echo
echo "== the slot machine"
jackpot_speedup=$(json_value "$out/slots_bench.json" BM_JackpotRunToGiveUp/iterations:1/manual_time speedup)
jackpot_virtual=$(json_value "$out/slots_bench.json" BM_JackpotRunToGiveUp/iterations:1/manual_time virtual_s)

start_quib slots-quib
sleep 0.5
click 148 112  # the game key: the menu
click 248 20   # the slot machine's title
sleep 1
click 271 75   # bet 1
sleep 1
idle_cpu_percent "$quib_pid" 10
slots_waiting=$cpu_stat
slots_waiting_fine=$cpu_fine
echo "CPU waiting for the player over 10 s: $slots_waiting % of one core ($slots_waiting_fine % by schedstat)"

start_button() {  # the START button's pixels now, as a checksum
  xwd -silent -id "$window" | /usr/bin/convert xwd:- -crop 24x16+292+72 rgb:- | md5sum
}
if spin_to_offer click start_button; then
  echo "CPU waiting in the bonus offer over 10 s (after $spins spins): $offer_cpu % of one core ($offer_fine % by schedstat)"
  click 200 60  # collect
  sleep 2
else
  echo "no win in $spins spins: the offer was not measured"
fi
slots_offer=$offer_cpu
slots_offer_fine=$offer_fine
slots_peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$quib_pid/status")
slots_peak_mb=$(awk -v kb="$slots_peak_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
slots_uss_mb=$(uss_mb "$quib_pid")
echo "peak RSS (VmHWM) after the calculator, the menu and $spins spins with an offer and a payout: $slots_peak_kb kB"
stop_quib

row "slots: jackpot run to \" Give up! \" (headless)" "$(fmt "$jackpot_speedup" 0) x" ">= 1000 x real time" \
  "$(verdict 1000 "<=" "$jackpot_speedup")"
row "  its virtual time" "$(fmt "$jackpot_virtual" 0) s" "" ""
row "slots: quib waiting for the player, CPU over 10 s" "$slots_waiting %" "" ""
row "  the same by schedstat" "$slots_waiting_fine %" "<= 0.1 %" "$(verdict "$slots_waiting_fine" "<=" 0.1)"
row "slots: quib waiting in the bonus offer, CPU over 10 s" "${slots_offer:-?} %" "" ""
row "  the same by schedstat" "${slots_offer_fine:-?} %" "<= 0.5 %" "$(verdict "$slots_offer_fine" "<=" 0.5)"
row "slots: peak RSS (VmHWM) after playing" "$slots_peak_mb MB" "< 16 MB" "$(verdict "$slots_peak_mb" "<" 16)"
row "slots: private memory (USS) after playing" "$slots_uss_mb MB" "<= 4 MB" "$(verdict "$slots_uss_mb" "<=" 4)"
