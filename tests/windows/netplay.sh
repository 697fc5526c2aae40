# The Windows game under Wine and the Linux game play one game over the
# loopback, each hosting once, over UDP and then through a meeting server's relay: each flies its own plane with its keys, and when
# the joiner closes its window, what it recorded is the start of what the host
# recorded, one game that the runner plays to each machine's trace. Both end
# well, neither saw a desync.
#   netplay.sh TWINFIRE_EXE TWINFIRE_SIM NATIVE_TWINFIRE TWINFIRE_SERVER
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
WINDOWS=("${GAME_COMMAND[@]}")
LINUX=("$3")

"$4" --port 0 --bind 127.0.0.1 >"$WORK/server.out" 2>&1 &
STARTED+=("$!")
poll 10 grep -q "^listening on port " "$WORK/server.out" || fail "the server does not listen: $(cat "$WORK/server.out")"
server="ws://127.0.0.1:$(sed -n 's/^listening on port //p' "$WORK/server.out")"

# close_side NAME PID WINDOW DISPLAY: closes the window as a window manager does
# (Windows has no SIGTERM); the game ends well.
close_side() {
  DISPLAY=$4 /usr/bin/python3 "$E2E_DIR/wm_close.py" "$3"
  netplay_game_ended "$1" "$2"
}

start_x
join_display=$DISPLAY
start_x
host_display=$DISPLAY
# Each case: the host's system, then the joiner's.
for case in "WINDOWS LINUX udp" "LINUX WINDOWS udp" "WINDOWS LINUX relay" "LINUX WINDOWS relay"; do
  read -r host_system join_system transport <<<"$case"
  declare -n host_command=$host_system join_command=$join_system
  rm -f "$WORK"/host.* "$WORK"/join.*
  if [ "$transport" = udp ]; then
    port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
    host_where=("$port") join_where=("127.0.0.1:$port")
  else
    host_where=(--server "$server") join_where=(--server "$server")
  fi

  export DISPLAY=$host_display
  start_netplay_game host "${host_command[@]}" --host "${host_where[@]}"
  host_game=$GAME host_window=$WID
  poll 30 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code"
  code=$(sed -n 's/^session code: //p' "$WORK/host.err" | tr -d '\r')
  export DISPLAY=$join_display
  start_netplay_game join "${join_command[@]}" --join "${join_where[@]}" --code "$code"
  join_game=$GAME join_window=$WID
  both_play 30

  DISPLAY=$host_display xdotool keydown Right x
  xdotool keydown Up Return
  sleep 1
  DISPLAY=$host_display xdotool keydown Left
  xdotool keyup Up
  sleep 1
  DISPLAY=$host_display xdotool keyup Right x Left
  xdotool keyup Return
  sleep 0.5

  close_side join "$join_game" "$join_window" "$join_display"
  poll 20 grep -q "^player 1, the other player left" "$WORK/host.err" ||
    fail "the host did not see the joiner leave: $(cat "$WORK/host.err")"
  close_side host "$host_game" "$host_window" "$host_display"

  same_game 60
  for key in Right Left W; do
    grep -q " down $key\$" "$WORK/host.script" || fail "$case: the host's recording lacks the key $key"
  done
  echo "$host_system host, $join_system joiner, $transport: $JOINED frames together, one game, replayed by the runner"
done
