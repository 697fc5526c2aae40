# Started from Explorer, a Windows program has no standard handles: then the
# game's one line about a bad command line appears in a message box, and so
# does its help, and it ends with the same status as on Linux once the box is
# dismissed.
#   message_box.sh TWINFIRE_EXE TWINFIRE_SIM
source "$(dirname "$0")/../e2e/lib.sh" "$@"

# box_of STATUS ARGUMENT...: starts the game as Explorer does (start.exe, without
# standard handles, waiting for it), finds its message box, leaves its size in
# $width and $height, dismisses it; the game must then end with STATUS.
box_of() {
  local want=$1
  shift
  "$E2E_DIR/../../scripts/wine-run" start /wait /unix "$TWINFIRE" "$@" \
    >"$WORK/out" 2>"$WORK/err" &
  GAME=$!
  STARTED+=("$GAME")
  local box
  box=$(find_window TwinFire)
  import -window "$box" "$WORK/box.png"
  read -r width height <<<"$(size_of "$WORK/box.png")"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_exit 10
  [ "$EXIT_STATUS" = "$want" ] || fail "$*: the game ended with status $EXIT_STATUS, not $want"
  [ ! -s "$WORK/out" ] && [ ! -s "$WORK/err" ] ||
    fail "$*: the game wrote on a standard output: $(cat "$WORK/out" "$WORK/err")"
}

start_x
box_of 2 --bogus
((width < 640 && height < 100)) || fail "the window is ${width}x$height, not a box of one line"
echo "the bad option was told in a message box (${width}x$height); status 2 once dismissed"
box_of 0 --help
# The help is some twenty lines.
((width < 640 && height > 200)) || fail "the window is ${width}x$height, not a box of the help"
echo "the help was shown in a message box (${width}x$height); status 0 once dismissed"
