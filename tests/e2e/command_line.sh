# The game's command line: a bad option gets one line and status 2 before any
# window opens; a file it cannot write gets one line and status 1.
source "$(dirname "$0")/lib.sh" "$@"

# expect STATUS MESSAGE_PART OPTION...: runs the game with the options.
expect() {
  local status=0 want=$1 says=$2
  shift 2
  timeout 20 "${GAME_COMMAND[@]}" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" = "$want" ] || fail "$*: status $status, not $want"
  [ ! -s "$WORK/out" ] || fail "$*: it wrote to standard output: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$*: not one line on standard error: $(cat "$WORK/err")"
  grep -qF -- "$says" "$WORK/err" || fail "$*: the line does not say '$says': $(cat "$WORK/err")"
  echo "$*: $(cat "$WORK/err")"
}

# Bad options are told apart before a display is looked for: there is none yet.
unset DISPLAY WAYLAND_DISPLAY
expect 2 "unknown option '--help'" --help
expect 2 "unknown option 'game.script'" game.script
expect 2 "--record needs a file name" --record
expect 2 "--trace needs a file name" --record "$WORK/game.script" --trace
expect 2 "--present needs auto, vsync or paced" --present
expect 2 "--present needs auto, vsync or paced" --present sometimes --trace "$WORK/trace.jsonl"
expect 2 "--scale takes a whole number from 1 to 8, not '0'" --scale 0
expect 2 "--fps takes a whole number from 1 to 1000, not 'abc'" --fps abc
expect 2 "--fps takes a whole number from 1 to 1000, not '1001'" --fps 1001
expect 2 "--pad-player takes a whole number from 1 to 2, not '3'" --pad-player 3
expect 2 "--scale needs a number" --fullscreen --scale

start_x
expect 1 "cannot write $WORK/none/game.script" --record "$WORK/none/game.script"
expect 1 "cannot write $WORK/none/trace.jsonl" --trace "$WORK/none/trace.jsonl"
[ ! -e "$WORK/game.script" ] || fail "a file was written on a bad command line"
