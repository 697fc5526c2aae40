#!/usr/bin/env bash
# The test bench's link behaves as asked: UDP probes from side A to an echo on
# side B, over IPv4 and IPv6, come back after about twice the delay asked for
# each way, never sooner than the delay less the jitter, and about as many are
# lost as the loss asked for each way makes. Loose bounds: a sanity check of
# the bench, not a measure of this machine's speed.
#
#   tests/net/bench_link.sh DELAYER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
NET_DELAYER=$(realpath "${1:?usage: bench_link.sh DELAYER}")
. "$here/netns.sh"

port=9000 probes=100
# Each way: delay ms, jitter ms, loss percent.
cases=(
  "0 0 0"
  "25 5 0"
  "20 0 10"
)

# judge DELAY JITTER LOSS < PROBE_LINE: what is wrong with the probes' results, if anything.
judge() {
  awk -v d="$1" -v j="$2" -v p="$3" '{
    for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    expected = 1 - (1 - p / 100) ^ 2
    lost = 1 - v["received"] / v["sent"]
    if (v["received"] == 0) print "nothing came back"
    else if (v["min_ms"] < 2 * (d - j) - 1) print "round trips shorter than the delay allows"
    else if (v["mean_ms"] < 2 * d - j - 1 || v["mean_ms"] > 2 * (d + j) + 50)
      print "mean round trip far from " 2 * d " ms"
    else if (lost < expected - 0.1 || lost > expected + 0.1 || (p == 0 && lost > 0))
      print "lost " lost * 100 " %, expected about " expected * 100 " %"
  }'
}

failures=0
for case in "${cases[@]}"; do
  read -r delay jitter loss <<<"$case"
  net_up "$delay" "$jitter" "$loss"
  in_b python3 "$here/udp_probe.py" echo "$port" &
  tries=0
  until in_b ss -Hlun "sport = :$port" | grep -q .; do
    ((tries++ < 100)) || { echo "the echo on side B did not start" >&2; exit 1; }
    sleep 0.05
  done
  for address in "$NET_B4" "$NET_B6"; do
    line=$(in_a python3 "$here/udp_probe.py" probe "$address" "$port" "$probes")
    wrong=$(judge "$delay" "$jitter" "$loss" <<<"$line")
    echo "${wrong:+FAIL: }$delay +- $jitter ms, $loss % lost each way, to $address: $line${wrong:+: $wrong}"
    [ -z "$wrong" ] || failures=$((failures + 1))
  done
  net_down
done
echo "$((${#cases[@]} * 2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
