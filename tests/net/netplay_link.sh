#!/usr/bin/env bash
# Two real games on two hosts of the test bench play one game over a link that
# delays each way by 50 +- 10 ms and loses 2 % (tests/net/netns.sh): the host on
# side A, the joiner on side B over IPv6, each in an X server of its own, both
# pressing keys for a few seconds. When the joiner closes its window, what it
# recorded is the start of what the host recorded, the runner plays each
# recording to that machine's trace, neither saw a desync and both ended well.
#
#   tests/net/netplay_link.sh DELAYER TWINFIRE TWINFIRE_SIM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
NET_DELAYER=$(realpath "${1:?usage: netplay_link.sh DELAYER TWINFIRE TWINFIRE_SIM}")
source "$here/../e2e/lib.sh" "$(realpath "$2")" "$(realpath "$3")"
. "$here/netns.sh"

net_up 50 10 2
# Both cleanups: the games and X servers first, while the namespaces still exist.
trap 'stop_started; net_down' EXIT

# `ip netns exec` becomes the game, so $GAME is the game's own PID (not so through
# in_a, a function, which a subshell would run).
start_x
host_display=$DISPLAY
start_netplay_game host ip netns exec "$NET_A" "$TWINFIRE" --host
host_game=$GAME
poll 20 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code"
code=$(sed -n 's/^session code: //p' "$WORK/host.err")

start_x
join_display=$DISPLAY
start_netplay_game join ip netns exec "$NET_B" "$TWINFIRE" --join "[$NET_A6]" --code "$code"
join_game=$GAME
both_play 30

# Each side flies and fires with keys of its own, at times that overlap, so that
# each side's prediction of the other is wrong now and then and rolls back.
# Each step: the side's display, then keys up and keys down.
steps=(
  "$host_display - Right x" "$join_display - Left Up"
  "$host_display Right Up" "$join_display Up x"
  "$host_display - Left" "$join_display Left Right"
  "$host_display x Down" "$join_display - Return"
  "$host_display Left Down -" "$join_display Right Return Up"
  "$host_display - Up x" "$join_display - Down"
  "$host_display Up x -" "$join_display Down -"
)
for step in "${steps[@]}"; do
  read -r display rest <<<"$step"
  ups=${rest%%-*} downs=${rest#*-}
  [ -z "${ups// /}" ] || DISPLAY=$display xdotool keyup $ups
  [ -z "${downs// /}" ] || DISPLAY=$display xdotool keydown $downs
  sleep 0.3
done
sleep 1

kill -TERM "$join_game"
netplay_game_ended join "$join_game"
poll 20 grep -qx "player 1, the other player left" "$WORK/host.err" ||
  fail "the host did not see the joiner leave: $(cat "$WORK/host.err")"
kill -TERM "$host_game"
netplay_game_ended host "$host_game"

same_game 120
# Both planes' keys are in the recordings: player 1's arrows, player 2's W A S D.
for key in Right Left Up W A D; do
  grep -q " down $key\$" "$WORK/join.script" || fail "the joiner's recording lacks the key $key"
done
echo "$JOINED frames together over 50 +- 10 ms and 2 % loss each way, $(wc -l <"$WORK/host.jsonl")" \
  "on the host: one game, replayed by the runner"
