#!/usr/bin/env bash
# The in-process figures: the busiest frame beside its floor, the contact test
# beside its pixel-by-pixel reference, and going back 8 frames (saving, restoring,
# playing again without drawing), each the median of REPETITIONS (5) runs of
# the Google Benchmark programs. Prints Markdown tables. Run from the top of the
# source tree after a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
repetitions=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # program json
  "$1" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$2" 2>/dev/null
}
# The median row of a benchmark: `field` of `name`_median.
get() { jq -r --arg n "$2_median" --arg f "$3" '.benchmarks[] | select(.name == $n) | .[$f]' "$1"; }
fixed() { awk -v v="$1" -v d="$2" 'BEGIN { printf "%.*f", d, v }'; }

run build/bench/twinfire_bench_frame "$work/frame.json"
busy=BM_BusiestFrame/iterations:3/manual_time floor=BM_Floor/iterations:3/manual_time
echo "| per frame | busiest frame | floor (clear + present) | ratio | goal | |"
echo "|---|---:|---:|---:|---|---|"
for field in mean_us p99_us; do
  ours=$(get "$work/frame.json" $busy $field)
  base=$(get "$work/frame.json" $floor $field)
  r=$(ratio "$ours" "$base")
  if [ $field = p99_us ]; then goal="≤ 3 ×" met=$(verdict "$r" "<=" 3); else goal="" met=""; fi
  echo "| ${field%_us} | $(fixed "$ours" 1) µs | $(fixed "$base" 1) µs | $r × | $goal | $met |"
done
echo
echo "Sprites per frame: $(fixed "$(get "$work/frame.json" $busy sprites_mean)" 1) on average," \
  "$(get "$work/frame.json" $busy sprites_max) at most. Each repetition plays the 5,000-frame level 3 times; medians of $repetitions repetitions."
echo

run build/bench/twinfire_bench_contact "$work/contact.json"
echo "| cases (every third overlapping offset of every pair of the 14 pictures) | engine | reference | speed-up | goal | |"
echo "|---|---:|---:|---:|---|---|"
for subset in 0 1 2; do
  ours=$(get "$work/contact.json" BM_ContactEngine/subset:$subset real_time)
  ref=$(get "$work/contact.json" BM_ContactReference/subset:$subset real_time)
  cases=$(get "$work/contact.json" BM_ContactEngine/subset:$subset cases)
  r=$(ratio "$ref" "$ours" 1)
  case $subset in
    0) what="all $(fixed "$cases" 0)" goal="≥ 20 ×" met=$(verdict "$r" ">=" 20) ;;
    1) what="the $(fixed "$cases" 0) that do not touch" goal="" met="" ;;
    2) what="the $(fixed "$cases" 0) that touch" goal="" met="" ;;
  esac
  echo "| $what | $(fixed "$ours" 0) µs | $(fixed "$ref" 0) µs | $r × | $goal | $met |"
done
echo
echo "Time for one pass over the cases, median of $repetitions repetitions."
echo

run build/bench/twinfire_bench_state "$work/state.json"
echo "| going back 8 frames | level script | busiest game | goal | |"
echo "|---|---:|---:|---|---|"
level='<TLevelGame>/manual_time' busiest='<TBusiestGame>/manual_time'
for bench in BM_SaveAndRestore BM_SimulateEightFrames; do
  ours=$(get "$work/state.json" "$bench$level" real_time)
  busy=$(get "$work/state.json" "$bench$busiest" real_time)
  case $bench in
    BM_SaveAndRestore) what="save + restore" goal=10 ;;
    BM_SimulateEightFrames) what="8 frames without drawing" goal=50 ;;
  esac
  echo "| $what | $(fixed "$ours" 1) µs | $(fixed "$busy" 1) µs | ≤ $goal µs (level) | $(verdict "$ours" "<=" $goal) |"
done
size() { echo "$(get "$work/state.json" "BM_SaveAndRestore$1" sprites) sprites, $(get "$work/state.json" "BM_SaveAndRestore$1" bytes) bytes"; }
echo "| the state at the busiest frame | $(size "$level") | $(size "$busiest") | | |"
echo "| the same 8 frames drawn | $(fixed "$(get "$work/state.json" "BM_SimulateEightFrames$level" drawn_us)" 1) µs |" \
  "$(fixed "$(get "$work/state.json" "BM_SimulateEightFrames$busiest" drawn_us)" 1) µs | | |"
echo
echo "At the frame with the most sprites: the state 8 frames before it restored while the game"
echo "stands at that frame, then those 8 frames played again; medians of $repetitions repetitions."
