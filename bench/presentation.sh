#!/usr/bin/env bash
# What the bigger picture and a fixed frame rate cost, in the real window: the
# game at 1:1, at --scale 2 and --fullscreen (on a 1024 x 768 screen: 1:1,
# centred on black), then at --fps 30 and --fps 144. For each, after 2 s of
# warm-up, over 10 s: the CPU share of one core of all the game's threads, the
# CPU time per frame, and the intervals between presents (counted by the
# preloaded present-log library): their mean, and the shortest and longest of
# all but the 1 % at either end. The median of RUNS (3) for the CPU figures;
# the intervals of the last run. A window manager (openbox) runs throughout,
# since X leaves the full screen to one. Prints Markdown tables. Needs DISPLAY;
# run from the top of the source tree after a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${1:-3}
work=$(mktemp -d)
pid="" wm=""
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1

measure() { # name option...
  local name=$1
  shift
  PRESENT_LOG="$work/presents" LD_PRELOAD="$PWD/build/bench/libpresent-log.so" \
    build/twinfire "$@" >/dev/null 2>&1 &
  pid=$!
  cpu_window
  awk -v t0="$T0" -v t1="$T1" '$1 >= t0 && $1 < t1' "$work/presents" >"$work/times.$name"
  local frames
  frames=$(wc -l <"$work/times.$name")
  awk -v c="$CPU_NS" -v t0="$T0" -v t1="$T1" -v n="$frames" \
    'BEGIN { printf "%.2f %.3f\n", c / 1e9 / (t1 - t0) * 100, c / 1e6 / n }' >>"$work/cpu.$name"
}

# name: "mean shortest longest" of the intervals between presents, in ms.
intervals() {
  awk 'NR > 1 { print ($1 - last) * 1000 } { last = $1 }' "$work/times.$1" | sort -g |
    awk '{ v[NR] = $1; s += $1 }
      END { lo = int(NR * 0.01) + 1; hi = NR - int(NR * 0.01)
            printf "%.2f ms | %.2f ms | %.2f ms", s / NR, v[lo], v[hi] }'
}

sizes=(one scale2 full)
declare -A options=([one]="" [scale2]="--scale 2" [full]="--fullscreen" [fps30]="--fps 30"
  [fps144]="--fps 144")
for i in $(seq "$runs"); do
  # Each round starts with another of the three, so none always follows the same.
  for j in 0 1 2; do
    name=${sizes[$(((i + j) % 3))]}
    # shellcheck disable=SC2086
    measure "$name" ${options[$name]}
  done
done
for name in fps30 fps144; do
  # shellcheck disable=SC2086
  measure "$name" ${options[$name]}
done

figure() { cut -d' ' -f"$2" "$work/cpu.$1" | median; }
echo "| picture | CPU share of one core | CPU per frame | frames per second | interval: mean | 1st percentile | 99th percentile |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for name in one scale2 full fps30 fps144; do
  label=${options[$name]:-1:1 (no option)}
  fps=$(awk 'END { print NR / 10 }' "$work/times.$name")
  echo "| $label | $(figure "$name" 1) % | $(figure "$name" 2) ms | $fps | $(intervals "$name") |"
done
echo
echo "All runs (CPU %, ms per frame): $(for n in one scale2 full; do echo -n "$n: $(tr '\n' ';' <"$work/cpu.$n") "; done)"
