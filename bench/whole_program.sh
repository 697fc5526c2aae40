#!/usr/bin/env bash
# The real program beside bench's minimal SDL2 program (a 640 x 480 window that only
# clears and presents, paced the same way), both in the same X server, alternately:
#  - start-up: from starting the program to the first frame seen on the X server
#    (first-frame reads one pixel of the window until it shows that frame: a pixel of
#    player 1's plane, or the minimal program's grey), the median of STARTS (10); the
#    game also with --present paced, which skips finding out whether the display has a
#    vertical blank, to show what finding out costs;
#  - CPU, frames per second and peak RSS: after 2 s of warm-up, the CPU time of all
#    the program's threads over 10 s (/proc/PID/task/*/schedstat), the presents in
#    those 10 s (counted by the preloaded present-log library) and VmHWM; the median
#    of RUNS (5). Nobody presses a key: the game plays its level's timetable.
# Prints Markdown tables. Needs DISPLAY; run from the top of the source tree after a
# build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
starts=${1:-10} runs=${2:-5}
game=(build/twinfire)
paced=(build/twinfire --present paced)
minimal=(build/bench/minimal-sdl)
bench_workspace

play() { # name command...
  local name=$1
  shift
  PRESENT_LOG="$work/presents" LD_PRELOAD="$PWD/build/bench/libpresent-log.so" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 2
  local t0 c0 t1 c1 rss
  t0=$(date +%s.%N) c0=$(cpu_ns "$pid")
  sleep 10
  t1=$(date +%s.%N) c1=$(cpu_ns "$pid")
  rss=$(awk '/^VmHWM/ { print $2 }' /proc/"$pid"/status)
  kill -TERM "$pid"
  wait "$pid"
  pid=""
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.2f\n", (c1 - c0) / 1e9 / (t1 - t0) * 100 }' >>"$work/cpu.$name"
  awk -v t0="$t0" -v t1="$t1" '$1 >= t0 && $1 < t1 { n++ } END { printf "%.2f\n", n / (t1 - t0) }' \
    "$work/presents" >>"$work/fps.$name"
  awk -v kb="$rss" 'BEGIN { printf "%.1f\n", kb / 1024 }' >>"$work/rss.$name"
}

# Each round swaps which program goes first, so neither always follows the other.
for i in $(seq "$starts"); do
  if [ $((i % 2)) -eq 1 ]; then
    start_up game TwinFire 120 460 008000 "${game[@]}"
    start_up paced TwinFire 120 460 008000 "${paced[@]}"
    start_up minimal "Minimal SDL2" 320 240 202020 "${minimal[@]}"
  else
    start_up minimal "Minimal SDL2" 320 240 202020 "${minimal[@]}"
    start_up paced TwinFire 120 460 008000 "${paced[@]}"
    start_up game TwinFire 120 460 008000 "${game[@]}"
  fi
done
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    play game "${game[@]}"
    play minimal "${minimal[@]}"
  else
    play minimal "${minimal[@]}"
    play game "${game[@]}"
  fi
done

ratio_table TwinFire "minimal SDL2 program"
echo
fps=$(median <"$work/fps.game")
fps_minimal=$(median <"$work/fps.minimal")
met=$(frame_rate_verdict "$fps")
echo "Frames per second over the same 10 s: TwinFire $fps, minimal program $fps_minimal (goal 60 ± 1 under Xvfb: $met)."
echo
start_paced=$(median <"$work/start.paced")
r=$(ratio "$(median <"$work/start.game")" "$start_paced")
echo "Start-up with --present paced (no look for a vertical blank): $start_paced ms;" \
  "as it starts by default, $r × that (goal ≤ 1.1 ×: $(verdict "$r" "<=" 1.1))."
echo
echo "All runs: start-up (ms) TwinFire $(paste -sd' ' "$work/start.game");" \
  "with --present paced $(paste -sd' ' "$work/start.paced"); minimal $(paste -sd' ' "$work/start.minimal")."
echo "CPU (%) TwinFire $(paste -sd' ' "$work/cpu.game"); minimal $(paste -sd' ' "$work/cpu.minimal")."
