# Two games meet through the meeting server and play one game relayed by it, each in
# an X server of its own: a joiner whose code nobody hosts is told so, the host's
# code names the room, a second host for that code is refused by the server, the joiner plays with its keys, and when it leaves
# the host plays on alone. What both recorded is one game, which the runner replays
# to each side's trace.
#   relay.sh TWINFIRE TWINFIRE_SIM TWINFIRE_SERVER [JOINER...]
# JOINER is the joiner's game as a command (another build, under Wine); TWINFIRE
# without it.
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
SERVER=$3
shift 3
JOINER=("${@:-${GAME_COMMAND[@]}}")

"$SERVER" --port 0 >"$WORK/server.out" 2>&1 &
STARTED+=("$!")
poll 10 grep -q "^listening on port " "$WORK/server.out" || fail "the server does not listen: $(cat "$WORK/server.out")"
url="ws://127.0.0.1:$(sed -n 's/^listening on port //p' "$WORK/server.out")"

# A server that is not there is told before any window opens.
status=0
DISPLAY= timeout 20 "${GAME_COMMAND[@]}" --host --server "ws://127.0.0.1:1" >/dev/null 2>"$WORK/none.err" || status=$?
[ "$status" = 1 ] && grep -q "^twinfire: cannot reach the meeting server ws://127.0.0.1:1" "$WORK/none.err" ||
  fail "no server: status $status, $(cat "$WORK/none.err")"

# wss:// to a server that speaks no TLS: the handshake fails, and that is told.
status=0
DISPLAY= timeout 20 "${GAME_COMMAND[@]}" --host --server "wss://${url#ws://}" >/dev/null 2>"$WORK/tls.err" || status=$?
[ "$status" = 1 ] && grep -q "^twinfire: cannot reach the meeting server wss://" "$WORK/tls.err" ||
  fail "wss:// without TLS: status $status, $(cat "$WORK/tls.err")"

# A code nobody hosts: the joiner is told so at once, not after waiting for a host.
status=0
DISPLAY= timeout 20 "${GAME_COMMAND[@]}" --join --server "$url" --code K7QM-3XPH >/dev/null 2>"$WORK/nobody.err" ||
  status=$?
[ "$status" = 1 ] &&
  grep -qx "twinfire: nobody hosts that code on the meeting server: check the code" "$WORK/nobody.err" ||
  fail "a code nobody hosts: status $status, $(cat "$WORK/nobody.err")"

start_x
host_display=$DISPLAY
start_netplay_game host "${GAME_COMMAND[@]}" --host --server "$url"
host_game=$GAME
poll 10 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code"
code=$(sed -n 's/^session code: //p' "$WORK/host.err" | tr -d '\r')
poll 10 grep -q ": opened$" "$WORK/server.out" || fail "the server opened no room: $(cat "$WORK/server.out")"

start_x
status=0
timeout 20 "${GAME_COMMAND[@]}" --host --server "$url" --code "$code" >/dev/null 2>"$WORK/second.err" || status=$?
[ "$status" = 1 ] &&
  grep -q "twinfire: the meeting server closed the connection: the room has a peer in that role" "$WORK/second.err" ||
  fail "a second host: status $status, $(cat "$WORK/second.err")"

start_netplay_game join "${JOINER[@]}" --join --server "$url" --code "$code"
join_game=$GAME
both_play 15
grep -q ": paired$" "$WORK/server.out" || fail "the server paired no room: $(cat "$WORK/server.out")"

play_and_part "$host_display" "$host_game" "$join_game"
poll 10 grep -q ": closed, its peers left$" "$WORK/server.out" || fail "the room stays: $(cat "$WORK/server.out")"
echo "$JOINED frames together through the server's relay, $(wc -l <"$WORK/host.jsonl") on the host"
