#!/usr/bin/env bash
# The Windows build under Wine beside bench's minimal SDL2 program built with the
# same toolchain and run the same way (scripts/wine-run, one Wine server already
# up for both, as when a player starts a program on a running Windows), alternately:
#  - start-up to the first frame seen on the X server (first-frame), median of STARTS (10);
#  - CPU share of one core and peak RSS of the program's own process, after 2 s of
#    warm-up, over 10 s, median of RUNS (5); the Wine server's CPU over the same
#    seconds beside them (Wine's other helpers are not counted);
#  - the game's frames per second: the lines of its trace (one per frame) over 20 s
#    after 2 s of warm-up, median of RUNS;
#  - the size of the player's ZIP.
# Prints Markdown. Needs DISPLAY; run from the top of the source tree after
# scripts/build-windows and a native build in build/ (for bench's first-frame).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
starts=${1:-10} runs=${2:-5}
wine_run=$PWD/scripts/wine-run
game=("$wine_run" "$PWD/build-windows/twinfire.exe")
minimal=("$wine_run" "$PWD/build-windows/bench/minimal-sdl.exe")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
"$wine_run"
wineserver -f -p &
server=$!
pid=""
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  wineserver -k || true
  wait "$server" || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ends the program measured; Windows has no SIGTERM, and the figures are taken.
stop() {
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

play() { # name command...
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 2
  local t0 c0 s0 t1 c1 s1 rss
  t0=$(date +%s.%N) c0=$(cpu_ns "$pid") s0=$(cpu_ns "$server")
  sleep 10
  t1=$(date +%s.%N) c1=$(cpu_ns "$pid") s1=$(cpu_ns "$server")
  rss=$(awk '/^VmHWM/ { print $2 }' /proc/"$pid"/status)
  stop
  for part in "cpu $c0 $c1" "server $s0 $s1"; do
    read -r file from to <<<"$part"
    awk -v c0="$from" -v c1="$to" -v t0="$t0" -v t1="$t1" \
      'BEGIN { printf "%.2f\n", (c1 - c0) / 1e9 / (t1 - t0) * 100 }' >>"$work/$file.$name"
  done
  awk -v kb="$rss" 'BEGIN { printf "%.1f\n", kb / 1024 }' >>"$work/rss.$name"
}

# Frames per second of the game: its trace, on standard output into a file, has a
# line per frame; the lines counted after 2 s of warm-up and 20 s later lag the
# game by the same few lines of the C library's 4 KB buffer.
frame_rate() {
  "${game[@]}" --trace - >"$work/trace.jsonl" 2>/dev/null &
  pid=$!
  sleep 2
  local t0 n0 t1 n1
  t0=$(date +%s.%N) n0=$(wc -l <"$work/trace.jsonl")
  sleep 20
  t1=$(date +%s.%N) n1=$(wc -l <"$work/trace.jsonl")
  stop
  awk -v n0="$n0" -v n1="$n1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.2f\n", (n1 - n0) / (t1 - t0) }' >>"$work/fps.game"
}

# measure STARTS RUNS: the start-ups, STARTS of each, then the plays, RUNS of each,
# of the game and the minimal program. Each round swaps which program goes first,
# so neither always follows the other.
measure() {
  local i
  for i in $(seq "$1"); do
    if [ $((i % 2)) -eq 1 ]; then start_game; start_minimal; else start_minimal; start_game; fi
  done
  for i in $(seq "$2"); do
    if [ $((i % 2)) -eq 1 ]; then play_game; play_minimal; else play_minimal; play_game; fi
  done
}
start_game() { start_up game TwinFire 120 460 008000 "${game[@]}"; }
start_minimal() { start_up minimal "Minimal SDL2" 320 240 202020 "${minimal[@]}"; }
play_game() { play game "${game[@]}"; }
play_minimal() { play minimal "${minimal[@]}"; }

measure "$starts" "$runs"
for _ in $(seq "$runs"); do frame_rate; done

ratio_table twinfire.exe minimal-sdl.exe
echo
fps=$(median <"$work/fps.game")
met=$(frame_rate_verdict "$fps")
echo "Frames per second of twinfire.exe over 20 s (median of $runs): $fps (goal 60 ± 1 under Xvfb: $met)."
echo "The Wine server beside the program, CPU share over the same 10 s (median):" \
  "$(median <"$work/server.game") % beside twinfire.exe, $(median <"$work/server.minimal") % beside minimal-sdl.exe."
zip=$(ls build-windows/TwinFire-*-win64.zip)
echo "The player's ZIP, $(basename "$zip"): $(awk -v b="$(stat -c %s "$zip")" 'BEGIN { printf "%.2f", b / 1048576 }') MB."
echo
echo "All runs: start-up (ms) twinfire.exe $(paste -sd' ' "$work/start.game"); minimal $(paste -sd' ' "$work/start.minimal")."
echo "CPU (%) twinfire.exe $(paste -sd' ' "$work/cpu.game"); minimal $(paste -sd' ' "$work/cpu.minimal")."
echo "Frames per second $(paste -sd' ' "$work/fps.game")."
