# Helpers shared by the measuring scripts (sourced, not run).

# A folder of the figures in $work, removed at exit with the program measured ($pid),
# if it still runs.
bench_workspace() {
  work=$(mktemp -d)
  pid=""
  trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
}

# The median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# a / b with `digits` decimals.
ratio() {
  awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { printf "%.*f", d, a / b }'
}

# "met" when `value` `op` `limit` holds (op is <= or >=), else "missed".
verdict() {
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN { ok = op == "<=" ? v <= l : v >= l; print ok ? "met" : "missed" }'
}

# The whole-program comparisons (whole_program.sh, windows.sh) keep each figure of
# each program in a file of $work, one value a line: $work/FIGURE.game, $work/FIGURE.minimal.

# start_up NAME CAPTION X Y RRGGBB COMMAND...: milliseconds from starting the command
# to its first frame on the X server, into $work/start.NAME.
start_up() {
  local name=$1
  shift
  build/bench/first-frame "$@" >>"$work/start.$name"
}

# The CPU time of all the threads of a process so far, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }

# cpu_window: after 2 s of warm-up, the CPU time of the program measured ($pid) over
# 10 s: CPU_NS nanoseconds between T0 and T1 (seconds); then stops the program.
cpu_window() {
  sleep 2
  local c0 c1
  T0=$(date +%s.%N) c0=$(cpu_ns "$pid")
  sleep 10
  T1=$(date +%s.%N) c1=$(cpu_ns "$pid")
  CPU_NS=$((c1 - c0))
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

# row FIGURE UNIT FILE GOAL_OP GOAL_LIMIT: a table row, the game's median beside
# the minimal program's, their ratio and whether it meets the goal.
row() {
  local ours theirs r
  ours=$(median <"$work/$3.game")
  theirs=$(median <"$work/$3.minimal")
  r=$(ratio "$ours" "$theirs")
  echo "| $1 | $ours $2 | $theirs $2 | $r × | ≤ $5 × | $(verdict "$r" "$4" "$5") |"
}

# ratio_table GAME MINIMAL: the table of the three ratios, the programs named so.
ratio_table() {
  echo "| figure | $1 | $2 | ratio | goal | |"
  echo "|---|---:|---:|---:|---|---|"
  row "start-up to the first frame (median of $starts)" ms start "<=" 1.3
  row "CPU share of one core over 10 s (median of $runs)" % cpu "<=" 1.5
  row "peak RSS (median of $runs)" MB rss "<=" 1.5
}

# "met" when the frames per second are 60 ± 1, else "missed".
frame_rate_verdict() { awk -v f="$1" 'BEGIN { print (f >= 59 && f <= 61) ? "met" : "missed" }'; }
