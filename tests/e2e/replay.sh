# A session played in the real window, recorded with --record and --trace, is
# played again by the headless runner from the recorded script: the runner's
# trace is the window's, line for line. The script holds what the planes' controls
# did, each as the game's one key for that control, whichever key moved it.
source "$(dirname "$0")/lib.sh" "$@"

start_x
# The trace on standard output, to read as it grows: a file takes its place only at the end.
start_game --record "$WORK/session.script" --trace - >"$WORK/window.jsonl"
frames() { wc -l <"$WORK/window.jsonl"; }
# hold FRAMES KEY...: presses the keys together, holds them while the game runs FRAMES
# frames, however long that takes on this machine, and releases them.
hold() {
  local target=$(($(frames) + $1))
  shift
  xdotool keydown "$@"
  poll 20 eval '(($(frames) >= target))' || fail "the game stopped running frames"
  xdotool keyup "$@"
}

# Both players steer and fire; held long enough, the last key pressed repeats.
xdotool keydown Right d x q
poll 20 eval '(($(frames) > 120))' || fail "the game runs no frames"
xdotool keyup x Right
hold 18 Up KP_4 w
# Focus goes elsewhere with D and Q still held, and they are released there.
xlogo -geometry 64x64+0+0 2>"$WORK/xlogo.err" &
STARTED+=($!)
xdotool windowfocus --sync "$(find_window xlogo)"
sleep 0.3
xdotool keyup d q
xdotool windowfocus --sync "$WID"
hold 18 Left a Return shift 5 F2 space
hold 12 z

/usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS"

script=$WORK/session.script
for key in Right D X Q Up W Left A; do
  grep -q "^[0-9]* down $key\$" "$script" && grep -q "^[0-9]* up $key\$" "$script" ||
    fail "the recording lacks the press or the release of $key"
done
! grep -qE " (KP4|Return|LShift|5|F2|Space|Z)\$" "$script" ||
  fail "the recording names a key rather than the control it moved: $(cat "$script")"
grep -q '"class":"TAmmusRaketti"' "$WORK/window.jsonl" || fail "no rocket was fired in the session"

# Without --frames: the recording ends with how many frame calls the game made.
tail -n 1 "$script" | grep -qx "# frames $(frames)" || fail "the recording does not end with its length"
"$TWINFIRE_SIM" --input "$script" --trace "$WORK/runner.jsonl"
cmp "$WORK/window.jsonl" "$WORK/runner.jsonl" ||
  fail "the runner's replay differs from the window's trace"
echo "$(frames) frames and $(wc -l <"$script") recorded events replayed: identical traces"
