# A two-host network for tests, sourced by them (bash, as root): two network
# namespaces of this shell's own, joined by a veth pair, and optionally a
# delayer on each side that delays, reorders and loses what arrives there over
# the link (UDP and TCP).
#
#   . tests/net/netns.sh
#   NET_DELAYER=path/to/delayer    # only needed for a delayed link
#   net_up [DELAY JITTER LOSS]     # each way: DELAY +- JITTER ms, LOSS percent
#   in_b some-server &             # run anything inside one side
#   in_a some-client "$NET_B4"     # ... and talk to the other side's address
#
# Addresses: NET_A4 and NET_B4 (IPv4), NET_A6 and NET_B6 (IPv6, no duplicate
# address detection, so usable at once); namespaces NET_A and NET_B.
# Everything made here (namespaces, their firewall rules, every process left in
# them, the delayers) goes when the shell exits, however it exits: net_up sets
# an EXIT trap that calls net_down. A test with a trap of its own calls net_down
# from it. Without root, or where namespaces are not allowed, net_up says so in
# one line and exits 77, which ctest treats as a skip (SKIP_RETURN_CODE).

NET_A="" NET_B="" NET_DELAYER=${NET_DELAYER:-}
net_delayers=()

# in_a COMMAND...: runs COMMAND inside side A (in_b: side B).
in_a() { ip netns exec "$NET_A" "$@"; }
in_b() { ip netns exec "$NET_B" "$@"; }

# net_down: stops and removes everything net_up made; the delayers print their
# summaries as they stop. Safe to call twice.
net_down() {
  # Cleaning up goes on past any failure, whatever the test's own options.
  local - pid parent ns
  set +e
  for pid in "${net_delayers[@]}"; do
    kill -TERM "$pid" 2>/dev/null && wait "$pid"
  done
  net_delayers=()
  for ns in $NET_A $NET_B; do
    # Whatever the test left running inside (servers, clients), quietly: the
    # subshell of an `in_b ... &` goes first, or it reports its command killed.
    for pid in $(ip netns pids "$ns" 2>/dev/null); do
      parent=$(ps -o ppid= -p "$pid" | tr -d ' ')
      ! jobs -p | grep -qxF "$parent" || kill -KILL "$parent" 2>/dev/null
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" "$parent" 2>/dev/null
    done
    ip netns del "$ns" 2>/dev/null
  done
  NET_A="" NET_B=""
}

# net_skip REASON: ends the test as skipped.
net_skip() {
  echo "SKIP: $1" >&2
  exit 77
}

# net_up [DELAY JITTER LOSS]
net_up() {
  [ "$(id -u)" -eq 0 ] || net_skip "the network test bench needs root (network namespaces)"
  # Unique to this shell, even a subshell: tests may run side by side.
  local id=$BASHPID
  trap net_down EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  ip netns add "tf-$id-a" 2>/dev/null || net_skip "network namespaces are not allowed here (ip netns add)"
  NET_A="tf-$id-a"
  ip netns add "tf-$id-b"
  NET_B="tf-$id-b"
  # Made inside the namespaces, so the names cannot clash with the host's.
  ip link add veth-a netns "$NET_A" type veth peer name veth-b netns "$NET_B"
  local net4="10.$(((id >> 8) & 255)).$((id & 255))"
  NET_A4=$net4.1 NET_B4=$net4.2 NET_A6=fd00::1 NET_B6=fd00::2
  in_a ip addr add "$NET_A4/24" dev veth-a
  in_b ip addr add "$NET_B4/24" dev veth-b
  in_a ip addr add "$NET_A6/64" dev veth-a nodad
  in_b ip addr add "$NET_B6/64" dev veth-b nodad
  local side
  for side in a b; do
    ip -n "tf-$id-$side" link set lo up
    ip -n "tf-$id-$side" link set "veth-$side" up
  done
  [ $# -eq 0 ] || { net_delay a "$@" && net_delay b "$@"; }
}

# net_delay SIDE DELAY JITTER LOSS: a delayer for what arrives at SIDE (a or b).
net_delay() {
  local ns queue=0 seed=1 pid
  [ -x "$NET_DELAYER" ] || { echo "netns.sh: NET_DELAYER is not a program: '$NET_DELAYER'" >&2; return 1; }
  if [ "$1" = a ]; then ns=$NET_A; else ns=$NET_B seed=2; fi
  # Fixed seeds: a run loses and reorders the same way each time.
  ip netns exec "$ns" "$NET_DELAYER" --queue "$queue" --delay "$2" --jitter "$3" --loss "$4" --seed "$seed" &
  pid=$!
  net_delayers+=("$pid")
  # The rules go in once the queue is taken: before, the kernel would drop
  # what the rule sends there.
  local tries=0
  until ip netns exec "$ns" grep -qE "^ *$queue " /proc/net/netfilter/nfnetlink_queue 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null && ((tries++ < 100)) ||
      { echo "netns.sh: the delayer did not take queue $queue in $ns" >&2; return 1; }
    sleep 0.05
  done
  # Only what crosses the link: a server that runs on a side and a client there talk
  # over that side's loopback, as on one machine. TCP too, for the pages' WebSocket
  # to a meeting server on the other side.
  local protocol
  for protocol in udp tcp; do
    ip netns exec "$ns" iptables-legacy -A INPUT -i "veth-$1" -p "$protocol" -j NFQUEUE --queue-num "$queue"
    ip netns exec "$ns" ip6tables-legacy -A INPUT -i "veth-$1" -p "$protocol" -j NFQUEUE --queue-num "$queue"
  done
}
