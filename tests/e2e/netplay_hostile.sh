# A hosting game under hostile and mistaken peers on the loopback: a game of
# another version or protocol and a wrong code are refused with a line that says
# so; a flood of garbage and of bad Hellos neither stops it nor grows it, and the
# real joiner still pairs and plays; a third game with the right code is told
# the host is busy. Nothing crashes, and both recordings are one game.
source "$(dirname "$0")/lib.sh" "$@"
peer=("python3" "$E2E_DIR/netplay_peer.py")

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
address=127.0.0.1:$port
version=$("$TWINFIRE" --version | cut -d' ' -f2)

# alive NAME PID: the game still runs.
alive() {
  local state
  state=$(ps -o stat= -p "$2") && [[ $state != Z* ]] || fail "the $1 has ended: $(cat "$WORK/$1.err")"
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The frames the host has played so far: its trace is written beside the file
# until the game ends.
host_frames() { cat "$WORK"/host.jsonl.*.part | wc -l; }
# host_says LINE: the host prints LINE within a while.
host_says() { poll 20 grep -qxF "$1" "$WORK/host.err" || fail "the host did not say '$1': $(cat "$WORK/host.err")"; }

# One X server for each game, and one for the games that are refused: a window
# that comes and goes takes the focus from another, which then pauses.
start_x
refused_display=$DISPLAY
start_x
join_display=$DISPLAY
start_x
host_display=$DISPLAY
# Under AddressSanitizer freed memory waits in a quarantine, which would look like
# growth; other builds pass the variable over.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0 \
  start_netplay_game host "${GAME_COMMAND[@]}" --host "$port"
host_game=$GAME
poll 10 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code"
code=$(sed -n 's/^session code: //p' "$WORK/host.err")

# Peers that cannot play: each case is the peer's protocol and version, what the host
# answers and the line it prints. Another version learns the host's from its challenge.
cases=(
  "2|0.9-other|challenge 2 $version|refused a joiner: game version $version here, 0.9-other there"
  "3|$version|refuse 1|refused a joiner: netplay protocol 2 here, 3 there"
)
for case in "${cases[@]}"; do
  IFS='|' read -r protocol their_version answer line <<<"$case"
  got=$("${peer[@]}" hello 127.0.0.1 "$port" "$protocol" "$their_version")
  [ "$got" = "$answer" ] || fail "a Hello of protocol $protocol, version $their_version: '$got', not '$answer'"
  host_says "$line"
done
status=0
DISPLAY=$refused_display timeout 20 "$TWINFIRE" --join "$address" --code K7QM-3XPH 2>"$WORK/wrong.err" >/dev/null || status=$?
[ "$status" = 1 ] && grep -qx "twinfire: wrong session code" "$WORK/wrong.err" ||
  fail "a wrong code: status $status, $(cat "$WORK/wrong.err")"
host_says "refused a joiner: wrong session code"

# The real joiner joins while the flood goes on, and pairs; its bad Hellos may come
# between the host's challenge and the joiner's proof.
"${peer[@]}" flood 127.0.0.1 "$port" 6 >"$WORK/flood1.out" &
flood=$!
STARTED+=("$flood")
export DISPLAY=$join_display
start_netplay_game join "${GAME_COMMAND[@]}" --join "$address" --code "$code"
join_game=$GAME
both_play 30
paired_when=$(ps -o stat= -p "$flood" | grep -qv Z && echo "during" || echo "after")
wait "$flood"
echo "paired $paired_when the flood: $(cat "$WORK/flood1.out")"

# A flood while both play, keys held on both sides: the host plays on at its pace
# (loosely: 30 frames a second of the 60), and its memory stays as it was.
before_frames=$(host_frames) before_rss=$(rss_kb "$host_game") before_ms=$(now_ms)
"${peer[@]}" flood 127.0.0.1 "$port" 5 >"$WORK/flood2.out" &
flood=$!
STARTED+=("$flood")
DISPLAY=$host_display xdotool keydown Right x
xdotool keydown Left Up
wait "$flood"
DISPLAY=$host_display xdotool keyup Right x
xdotool keyup Left Up
after_frames=$(host_frames) after_rss=$(rss_kb "$host_game") after_ms=$(now_ms)
rate=$(((after_frames - before_frames) * 1000 / (after_ms - before_ms)))
grown=$((after_rss - before_rss))
echo "flood: $(cat "$WORK/flood2.out"); the host played $rate frames a second, its memory grew by $grown KB"
((rate >= 30)) || fail "the host played $rate frames a second under the flood"
((grown < 5000)) || fail "the host's memory grew by $grown KB under the flood"
alive host "$host_game"
alive joiner "$join_game"

# A third game with the right code, once the two play: the host is busy.
status=0
DISPLAY=$refused_display timeout 20 "$TWINFIRE" --join "$address" --code "$code" 2>"$WORK/third.err" >/dev/null || status=$?
[ "$status" = 1 ] && grep -qx "twinfire: the host is already playing with someone else" "$WORK/third.err" ||
  fail "a third game: status $status, $(cat "$WORK/third.err")"

sleep 0.5
kill -TERM "$join_game"
netplay_game_ended join "$join_game"
host_says "player 1, the other player left"
kill -TERM "$host_game"
netplay_game_ended host "$host_game"
same_game 120
echo "$JOINED frames together despite the flood; refusals as they should be"
