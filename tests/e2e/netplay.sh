# Two games on one machine play one game over UDP on the loopback, each in an X
# server of its own so that each window has the focus: the host shows its code,
# a joiner with a wrong code is refused and the host waits on, the right one
# plays. Each flies its own plane with its keys; when the joiner closes its
# window the host plays on alone. What both recorded is one game, and the
# runner plays each recording to that machine's trace: the host's script and the
# joiner's trace went to standard output, where netplay's lines must not go.
source "$(dirname "$0")/lib.sh" "$@"

# A UDP port free just now, and the loopback address to reach it (IPv6 where there is one).
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET6 if socket.has_ipv6 else socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
address=127.0.0.1:$port
python3 -c 'import socket; socket.socket(socket.AF_INET6, socket.SOCK_DGRAM).bind(("::1", 0))' 2>/dev/null &&
  address="[::1]:$port"

start_x
host_display=$DISPLAY
STDOUT=record start_netplay_game host "${GAME_COMMAND[@]}" --host "$port"
host_game=$GAME
poll 10 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code"
code=$(sed -n 's/^session code: //p' "$WORK/host.err")
[[ $code =~ ^[2-9A-HJKMNP-Z]{4}-[2-9A-HJKMNP-Z]{4}$ ]] || fail "the session code is '$code'"
poll 10 eval 'xprop -id "$WID" WM_NAME | grep -qF "$code"' || fail "the host's caption shows no code"

start_x
status=0
timeout 20 "$TWINFIRE" --join "$address" --code K7QM-3XPH 2>"$WORK/wrong.err" >/dev/null || status=$?
[ "$status" = 1 ] && grep -qx "twinfire: wrong session code" "$WORK/wrong.err" ||
  fail "a wrong code: status $status, $(cat "$WORK/wrong.err")"
grep -q "refused a joiner: wrong session code" "$WORK/host.err" || fail "the host says nothing of the wrong code"

STDOUT=trace start_netplay_game join "${GAME_COMMAND[@]}" --join "$address" --code "${code,,}"
join_game=$GAME
both_play 10

play_and_part "$host_display" "$host_game" "$join_game"
echo "$JOINED frames together, $(wc -l <"$WORK/host.jsonl") on the host: one game, replayed by the runner"
