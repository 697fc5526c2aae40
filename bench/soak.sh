#!/usr/bin/env bash
# Soak: 1,000,000 frame calls of the game (about 4.6 hours of play at 60 a
# second) headless, with random keys, and the runner's peak memory after
# 10,000 frame calls and after all of them. Memory must not grow: exit
# status 1 when the second peak exceeds the first by more than 1 MiB.
#   bench/soak.sh [BUILD_DIR]    (Release build in BUILD_DIR, default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
frames=1000000
early=10000

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target twinfire-sim -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One script for both runs, so that both hold the same script in memory:
# long holds, bursts of rapid presses and releases, single presses and
# releases of any key, and runs of frames that are not Ready.
awk -v frames=$frames 'BEGIN {
  srand(1)
  split("Up Down Left Right K J H L KP8 KP2 KP4 KP6 X Return KPEnter W S A D Q", player)
  n = split("Up Down Left Right Space Return KPEnter LShift RShift LCtrl RCtrl", all)
  for (c = 65; c <= 90; c++) all[++n] = sprintf("%c", c)
  for (d = 0; d <= 9; d++) { all[++n] = d; all[++n] = "KP" d }
  for (f = 1; f <= 12; f++) all[++n] = "F" f
  for (frame = 0; frame < frames; frame++) {
    key = rand() < 0.5 ? player[1 + int(rand() * 20)] : all[1 + int(rand() * n)]
    roll = rand()
    if (roll < 0.008) {
      print frame, "down", key; print frame + 50 + int(rand() * 1000), "up", key
    } else if (roll < 0.012) {
      toggles = 4 + int(rand() * 30)
      at = frame
      for (i = 0; i < toggles; i++) {
        print at, (i % 2 ? "up" : "down"), key
        at += 1 + int(rand() * 3)
      }
    } else if (roll < 0.04) {
      print frame, (rand() < 0.5 ? "up" : "down"), key
    } else if (roll < 0.044) {
      run = 1 + int(rand() * 5)
      for (i = 0; i < run; i++) print frame + i, "unready"
    }
  }
}' >"$work/soak.script"

# peak FRAMES: the runner's peak resident memory in KiB after that many frame calls.
peak() {
  /usr/bin/time -f %M -o "$work/peak" "$build/twinfire-sim" --frames "$1" --input "$work/soak.script"
  cat "$work/peak"
}

echo "script: $(wc -l <"$work/soak.script") events over $frames frame calls"
at_early=$(peak $early)
echo "peak memory after $early frame calls: $at_early KiB"
start=$SECONDS
at_end=$(peak $frames)
echo "peak memory after $frames frame calls: $at_end KiB ($((SECONDS - start)) s)"
growth=$((at_end - at_early))
if ((growth > 1024)); then
  echo "memory grew by $growth KiB"
  exit 1
fi
echo "no growth (difference: $growth KiB)"
