#!/usr/bin/env bash
# Watching a recording of 30 minutes (108,000 frame calls: the property scripts one
# after another): the seek benchmark's figures (twinfire_bench_replay: opening, seeks
# at the start, the busiest moment, the middle and the end, snapshot memory), and the
# CPU share of the real replay window over 10 s at 1x and at 8x beside the game played
# without keys, after 2 s of warm-up, the median of RUNS (3), all with --fps 60.
# Prints Markdown. Needs DISPLAY and xdotool; run from the top of the source tree
# after a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${1:-3}
bench_workspace

# The recording: each property script moved on by 6,000 frame calls from the last.
build/tests/twinfire-test-scripts "$work" >/dev/null
for part in $(seq 0 17); do
  awk -v shift=$((part * 6000)) '!/^#/ { $1 += shift; print }' \
    "$work/property-$(printf %02d $((part % 12 + 1))).script"
done >"$work/long.script"
echo "# frames 108000" >>"$work/long.script"

build/bench/twinfire_bench_replay --benchmark_repetitions=5 --benchmark_report_aggregates_only \
  --benchmark_format=json >"$work/seek.json" 2>/dev/null
python3 - "$work/seek.json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["aggregate_name"] == "median"}
def get(prefix, unit):
    b = next(v for k, v in runs.items() if k.startswith(prefix))
    scale = {"ms": {"ms": 1, "us": 1e-3}, "us": {"ms": 1e3, "us": 1}}[unit][b["time_unit"]]
    return b["real_time"] * scale, b
print("| figure (median of 5) | time | goal |")
print("|---|---:|---|")
opened, b = get("BM_Open", "ms")
print(f"| opening the recording (played through once, no pictures) | {opened:.0f} ms | |")
for arg, what in (("59", "at the start (frame call 59)"), ("2519", "in the level (2,519)"),
                  ("54059", "in the middle (54,059)"), ("107999", "at the end (107,999)")):
    t, _ = get(f"BM_Seek/{arg}", "ms")
    print(f"| seek {what}, from the far end | {t:.2f} ms | ≤ 50 ms: {'met' if t <= 50 else 'missed'} |")
for speed in ("1", "8"):
    t, _ = get(f"BM_Tick/{speed}", "us")
    print(f"| a tick of the window at {speed}x (the game's part) | {t:.0f} µs | |")
print()
print(f"Snapshots: {b['snapshot_MB_per_hour']:.2f} MB per hour of the game.")
PY

# cpu NAME COMMAND...: the CPU share of one core over 10 s, into $work/cpu.NAME;
# SPEED_KEYS are pressed in its window first.
cpu() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^TwinFire' | head -1)
  [ -z "${SPEED_KEYS:-}" ] || xdotool key --window "$wid" $SPEED_KEYS
  cpu_window
  awk -v c="$CPU_NS" -v t0="$T0" -v t1="$T1" \
    'BEGIN { printf "%.2f\n", c / 1e9 / (t1 - t0) * 100 }' >>"$work/cpu.$name"
}
for _ in $(seq "$runs"); do
  cpu game build/twinfire --fps 60
  cpu watch1 build/twinfire --replay "$work/long.script" --fps 60
  SPEED_KEYS="KP_Add KP_Add KP_Add" cpu watch8 build/twinfire --replay "$work/long.script" --fps 60
done
echo
echo "| CPU share of one core over 10 s (median of $runs) | |"
echo "|---|---:|"
echo "| the game, no keys | $(median <"$work/cpu.game") % |"
echo "| watching at 1x | $(median <"$work/cpu.watch1") % |"
echo "| watching at 8x | $(median <"$work/cpu.watch8") % |"
