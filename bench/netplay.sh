#!/usr/bin/env bash
# Netplay over a link with delay, jitter and loss: two real games, host and joiner, each
# in a network namespace of its own (tests/net/netns.sh, with its NFQUEUE delayer on
# both sides) and each under an Xvfb of its own with its window focused, fly and fire
# at random (a key driver per display changes course every 0.2 to 0.5 s and presses or
# releases fire with every other change) for FRAMES frames (5000: 83 s) a case, RUNS times (1). Each game's own summary
# line, printed as it ends (TNetplayStats), gives the frames, the waits, the rollbacks'
# depths and the UDP payload each way; from outside come the frames per second (the presents counted
# by the preloaded present-log library) and the CPU share of each game over the same
# time, beside the game played alone on one machine with the same key driver (the
# median of 3 windows of 10 s after 2 s of warm-up). The host goes first at the end, so
# the joiner's figures stop at its Bye.
# Prints Markdown. Needs root (namespaces), Xvfb and xdotool; run from the top of the
# source tree after a build in build/ (BUILD to use another).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
frames=${1:-5000} runs=${2:-1}
build=${BUILD:-build}
NET_DELAYER=$PWD/$build/tests/net/delayer
source tests/net/netns.sh
game=("$PWD/$build/twinfire")
preload=$PWD/$build/bench/libpresent-log.so
code=K7QM-3XPH
# Each way: delay ms, jitter ms, loss percent.
cases=("50 10 2" "150 10 2")

work=$(mktemp -d)
background=()
cleanup() {
  local p
  for p in "${background[@]}"; do { kill "$p" && wait "$p"; } 2>/dev/null || true; done
  background=()
  net_down
}
trap 'cleanup; rm -rf "$work"' EXIT

# start_x NAME: an Xvfb of its own, its display in $DISPLAY_NAME.
start_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$1.display" 2>/dev/null &
  background+=($!)
  for _ in $(seq 150); do grep -q . "$work/$1.display" 2>/dev/null && break; sleep 0.1; done
  DISPLAY_NAME=":$(head -n 1 "$work/$1.display")"
}

# drive_keys DISPLAY SEED: an arrow key, another every 0.2 to 0.5 s, and fire pressed
# and released with every other change of course, for good.
drive_keys() {
  local keys=(Left Right Up Down) key fire=keydown
  RANDOM=$2
  while :; do
    key=${keys[RANDOM % 4]}
    DISPLAY=$1 xdotool keydown "$key"
    DISPLAY=$1 xdotool "$fire" Return
    sleep "0.$((2 + RANDOM % 4))"
    DISPLAY=$1 xdotool keyup "$key"
    [ "$fire" = keydown ] && fire=keyup || fire=keydown
  done
}

# focus DISPLAY: the game's window there has the focus.
focus() {
  local wid
  wid=$(DISPLAY=$1 timeout 20 xdotool search --sync --onlyvisible --name '^TwinFire' | head -1)
  DISPLAY=$1 xdotool windowfocus --sync "$wid"
}

# cpu_share PID_CPU0 PID_CPU1 T0 T1: percent of one core.
cpu_share() { awk -v c="$(($2 - $1))" -v t0="$3" -v t1="$4" 'BEGIN { printf "%.2f", c / 1e9 / (t1 - t0) * 100 }'; }
presents() { awk -v t0="$2" -v t1="$3" '$1 >= t0 && $1 < t1 { n++ } END { printf "%.2f", n / (t1 - t0) }' "$1"; }

# One netplay game: figures into $work/RESULTS, one line a side.
play_case() {
  local name=$1 delay=$2 jitter=$3 loss=$4 run=$5
  net_up "$delay" "$jitter" "$loss"
  trap 'cleanup; rm -rf "$work"' EXIT
  start_x "$name.host"
  local host_display=$DISPLAY_NAME
  start_x "$name.join"
  local join_display=$DISPLAY_NAME
  DISPLAY=$host_display ip netns exec "$NET_A" env PRESENT_LOG="$work/$name.$run.host.presents" \
    LD_PRELOAD="$preload" "${game[@]}" --host --code "$code" >"$work/$name.$run.host.out" 2>&1 &
  local host=$!
  focus "$host_display"
  DISPLAY=$join_display ip netns exec "$NET_B" env PRESENT_LOG="$work/$name.$run.join.presents" \
    LD_PRELOAD="$preload" "${game[@]}" --join "$NET_A4" --code "$code" >"$work/$name.$run.join.out" 2>&1 &
  local join=$!
  focus "$join_display"
  for _ in $(seq 100); do
    grep -qx "player 2, playing" "$work/$name.$run.join.out" && break
    sleep 0.1
  done
  grep -qx "player 2, playing" "$work/$name.$run.join.out" ||
    { echo "netplay.sh: the games did not pair: $(cat "$work/$name.$run."*.out)" >&2; exit 1; }
  drive_keys "$host_display" 1 >/dev/null 2>&1 &
  background+=($!)
  drive_keys "$join_display" 2 >/dev/null 2>&1 &
  background+=($!)
  local t0 t1 h0 h1 j0 j1
  t0=$(date +%s.%N) h0=$(cpu_ns "$host") j0=$(cpu_ns "$join")
  sleep "$(awk -v f="$frames" 'BEGIN { print f / 60 }')"
  t1=$(date +%s.%N) h1=$(cpu_ns "$host") j1=$(cpu_ns "$join")
  kill -TERM "$host"
  wait "$host" || true
  kill -TERM "$join"
  wait "$join" || true
  echo "$name host $(cpu_share "$h0" "$h1" "$t0" "$t1") $(presents "$work/$name.$run.host.presents" "$t0" "$t1")" \
    "$(grep '^netplay: ' "$work/$name.$run.host.out")" >>"$work/results"
  echo "$name joiner $(cpu_share "$j0" "$j1" "$t0" "$t1") $(presents "$work/$name.$run.join.presents" "$t0" "$t1")" \
    "$(grep '^netplay: ' "$work/$name.$run.join.out")" >>"$work/results"
  cleanup
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for run in $(seq "$runs"); do
  for case in "${cases[@]}"; do
    read -r delay jitter loss <<<"$case"
    play_case "$delay" "$delay" "$jitter" "$loss" "$run"
  done
done

# The game alone, the same keys, in the same kind of X server.
start_x local
for i in 1 2 3; do
  DISPLAY=$DISPLAY_NAME "${game[@]}" >/dev/null 2>&1 &
  pid=$!
  focus "$DISPLAY_NAME"
  drive_keys "$DISPLAY_NAME" "$i" >/dev/null 2>&1 &
  keys=$!
  cpu_window
  kill "$keys" && wait "$keys" 2>/dev/null || true
  awk -v c="$CPU_NS" -v t0="$T0" -v t1="$T1" 'BEGIN { printf "%.2f\n", c / 1e9 / (t1 - t0) * 100 }' >>"$work/cpu.local"
done
cleanup
local_cpu=$(median <"$work/cpu.local")

python3 - "$work/results" "$local_cpu" "$frames" "$runs" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import re, statistics, sys
path, local_cpu, frames, runs, load_before, load_after = sys.argv[1:]
local_cpu = float(local_cpu)
line_re = re.compile(
    r"netplay: (\d+) frames in ([\d.]+) s, waited in (\d+) \((\d+) to keep time\), (\d+) rollbacks "
    r"\(frames played again: mean ([\d.]+), p99 (\d+), max (\d+)\), sent ([\d.]+) datagrams/s ([\d.]+) KB/s, "
    r"received ([\d.]+) datagrams/s ([\d.]+) KB/s")
figures = {}
for row in open(path):
    delay, side, cpu, fps, summary = row.split(" ", 4)
    m = line_re.search(summary)
    if not m:
        sys.exit(f"netplay.sh: no summary line from the {side} at {delay} ms: {summary!r}")
    v = [float(x) for x in m.groups()]
    f = dict(frames=v[0], seconds=v[1], waited=v[2] / v[0] * 5000, kept=v[3] / v[0] * 5000,
             rollbacks=v[4] / v[0] * 5000, mean=v[5], p99=v[6], max=v[7],
             # IPv4: 20 bytes of IP header and 8 of UDP on each datagram.
             sent=v[9] + v[8] * 28 / 1000, received=v[11] + v[10] * 28 / 1000,
             cpu=float(cpu), fps=float(fps))
    figures.setdefault((delay, side), []).append(f)

def med(delay, side, key):
    return statistics.median(f[key] for f in figures[(delay, side)])

delays = sorted({d for d, _ in figures}, key=int)
sides = ("host", "joiner")
cols = [(d, s) for d in delays for s in sides]
print(f"| figure (median of {runs}) | " + " | ".join(f"{d} ms, {s}" for d, s in cols) + " | goal | |")
print("|---|" + "---:|" * len(cols) + "---|---|")
def row(label, key, fmt, goal="", check=None):
    vals = [med(d, s, key) for d, s in cols]
    met = "" if check is None else ("met" if all(check(x) for x in vals) else "missed")
    print(f"| {label} | " + " | ".join(fmt.format(x) for x in vals) + f" | {goal} | {met} |")
row("frames played", "frames", "{:.0f}")
row("frames per second (presents)", "fps", "{:.2f}", "60 ± 1", lambda x: 59 <= x <= 61)
row("frames waited in, per 5,000", "waited", "{:.1f}", "0", lambda x: x == 0)
row("… of them to keep time with the other side", "kept", "{:.1f}")
row("rollbacks per 5,000 frames", "rollbacks", "{:.0f}")
row("frames played again per rollback, mean", "mean", "{:.1f}", "≤ 8 (GGPO's prediction)")
row("… 99th percentile", "p99", "{:.0f}", "≤ 8", lambda x: x <= 8)
row("… maximum", "max", "{:.0f}", "≤ 8", lambda x: x <= 8)
row("sent, on the wire (KB/s, IPv4: + 28 bytes a datagram)", "sent", "{:.2f}", "≤ 8", lambda x: x <= 8)
row("received, on the wire (KB/s)", "received", "{:.2f}", "≤ 8", lambda x: x <= 8)
row("CPU share of one core (%)", "cpu", "{:.2f}")
vals = [med(d, s, "cpu") / local_cpu for d, s in cols]
print(f"| … beside local play ({local_cpu:.2f} %) | " + " | ".join(f"{x:.2f} ×" for x in vals) +
      f" | ≤ 1.5 × | {'met' if all(x <= 1.5 for x in vals) else 'missed'} |")
print()
print(f"{frames} frames a case; load average {load_before} before, {load_after} after.")
PY
