# When the display goes away under the game (its connection to the X server closed,
# as xkill or a display server that crashes do), the game ends with status 1 and one
# line saying why, and what it recorded up to then is in its files, complete.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game --record "$WORK/game.script" --trace "$WORK/game.jsonl"
# Held, not tapped: a plane's controls are read once a frame, and the script holds what they did.
xdotool keydown --window "$WID" x
# Written as they go, beside their targets until the game ends.
trace_started() { [ -n "$(find "$WORK" -name 'game.jsonl.*.part' -size +0)" ]; }
poll 20 trace_started || fail "no trace was being written"
sleep 0.5
xkill -id "$WID" >/dev/null
wait_exit 5
[ "$EXIT_STATUS" = 1 ] || fail "status $EXIT_STATUS, not 1"
[ "$(wc -l <"$WORK/game.err")" = 1 ] && grep -q display "$WORK/game.err" ||
  fail "not one line about the display on standard error: $(cat "$WORK/game.err")"
parts=$(find "$WORK" -name '*.part')
[ -z "$parts" ] || fail "left beside their targets: $parts"
grep -q "down X" "$WORK/game.script" || fail "the key press is not in the script: $(cat "$WORK/game.script")"
frames=$(wc -l <"$WORK/game.jsonl")
((frames > 0)) || fail "the trace is empty"
[ "$(tail -c 1 "$WORK/game.jsonl" | od -An -c | tr -d ' ')" = '\n' ] || fail "the trace's last line is cut"
echo "display lost after $frames frames: $(cat "$WORK/game.err")"
