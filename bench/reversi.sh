# Reversi's figures, sourced by bench/run.sh: the rules per call, a whole match headless, and quib
# waiting in the user's turn under Xvfb.
reversi_json=$out/reversi_bench.json
can_place_ns=$(json_value "$reversi_json" BM_CanPlace real_time)
robot_ns=$(json_value "$reversi_json" BM_ChooseRobotMove real_time)
match_ms=$(json_value "$reversi_json" BM_WholeMatchHeadless/iterations:20/manual_time real_time)
match_speed=$(json_value "$reversi_json" BM_WholeMatchHeadless/iterations:20/manual_time faster_than_real_time)
match_virtual=$(json_value "$reversi_json" BM_WholeMatchHeadless/iterations:20/manual_time virtual_s)

echo
echo "== reversi: quib waiting in the user's turn"
start_quib reversi-quib
sleep 1
click 148 112   # the game key: the menu
click 248 52    # the reversi title; the choice flickers
sleep 0.5
click 190 20    # either may begin: after the robot's first move it is the user's turn
sleep 5
idle_cpu_percent "$quib_pid" 10
reversi_turn_cpu=$cpu_stat
reversi_turn_fine=$cpu_fine
echo "CPU in the user's turn over 10 s: $reversi_turn_cpu % of one core ($reversi_turn_fine % by schedstat)"
stop_quib

echo
echo "== reversi figures"
row "CanPlace, one call (mid-match positions)" "$(fmt "$can_place_ns" 1) ns" "" ""
row "the robot's choice, one call" "$(fmt "$robot_ns" 1) ns" "" ""
row "whole match headless (launch to menu, $(fmt "$match_virtual" 0) s)" "$(fmt "$match_ms" 2) ms" "" ""
row "  faster than real time" "$(fmt "$match_speed" 0) x" ">= 1000 x" "$(verdict 1000 "<=" "$match_speed")"
row "quib in the user's turn, CPU over 10 s" "$reversi_turn_cpu %" "" ""
row "  the same by schedstat (all threads)" "$reversi_turn_fine %" "<= 0.2 %" "$(verdict "$reversi_turn_fine" "<=" 0.2)"
