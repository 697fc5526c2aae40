# Started from Explorer, a Windows program has no standard error: then the
# game's one line about a bad command line appears in a message box, and the
# program ends with the same status as on Linux once the box is dismissed.
#   message_box.sh TWINFIRE_EXE TWINFIRE_SIM
source "$(dirname "$0")/../e2e/lib.sh" "$@"

start_x
# start.exe starts it as Explorer does, without standard handles, and waits.
"$E2E_DIR/../../scripts/wine-run" start /wait /unix "$TWINFIRE" --bogus \
  >"$WORK/out" 2>"$WORK/err" &
GAME=$!
STARTED+=("$GAME")
box=$(find_window TwinFire)
shot_of_box=$WORK/box.png
import -window "$box" "$shot_of_box"
read -r width height <<<"$(size_of "$shot_of_box")"
((width < 640 && height < 480)) || fail "the window is ${width}x$height, not a message box"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit 10
[ "$EXIT_STATUS" = 2 ] || fail "the game ended with status $EXIT_STATUS, not 2"
[ ! -s "$WORK/out" ] && [ ! -s "$WORK/err" ] ||
  fail "the game wrote on a standard output: $(cat "$WORK/out" "$WORK/err")"
echo "the bad option was told in a message box (${width}x$height); status 2 once dismissed"
