# The game's command line and its files: --help and --version on standard
# output; a bad command line, or one file (or pipe) named twice, gets one line
# and status 2 before any display is looked for; a file it cannot write gets
# one line and status 1, and never empties another file; a write that fails is
# told at once, the game plays on and ends with status 1, and the old file
# stays as it was.
source "$(dirname "$0")/lib.sh" "$@"

# expect STATUS MESSAGE OPTION...: runs the game with the options; it must end
# with STATUS, write nothing on standard output and exactly MESSAGE on standard error.
expect() {
  local status=0 want=$1 says=$2
  shift 2
  timeout 20 "${GAME_COMMAND[@]}" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" = "$want" ] || fail "$*: status $status, not $want"
  [ ! -s "$WORK/out" ] || fail "$*: it wrote to standard output: $(cat "$WORK/out")"
  [ "$(cat "$WORK/err")" = "twinfire: $says" ] ||
    fail "$*: standard error is not 'twinfire: $says' but: $(cat "$WORK/err")"
  echo "$*: $(cat "$WORK/err")"
}

# kept FILE TEXT: FILE still holds TEXT, and no file of a write left beside it.
kept() {
  [ "$(cat "$1")" = "$2" ] || fail "$1 was changed: $(head -c 200 "$1")"
  [ -z "$(find "$(dirname "$1")" -name '*.part')" ] || fail "a temporary file was left behind"
}

# Nothing here needs a display, and there is none yet.
unset DISPLAY WAYLAND_DISPLAY
"$TWINFIRE" --help >"$WORK/help" || fail "--help ended with status $?"
for part in "usage: twinfire [--record SCRIPT] [--trace OUT.jsonl]" "(-: standard output)" \
  "--version" "Exit status: 0 played, 1 a file, the display or"; do
  grep -qF -- "$part" "$WORK/help" || fail "--help does not say '$part': $(cat "$WORK/help")"
done
[ "$("$TWINFIRE" --version)" = "twinfire $(sed -n 's/^project(TwinFire VERSION \([0-9.]*\).*/\1/p' \
  "$E2E_DIR/../../CMakeLists.txt")" ] || fail "--version says $("$TWINFIRE" --version)"
status=0
"$TWINFIRE" --help >/dev/full 2>"$WORK/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$WORK/err")" = \
  "twinfire: cannot write the standard output: No space left on device" ] ||
  fail "--help into a full device: status $status, $(cat "$WORK/err")"

expect 2 "unknown option 'game.script'" game.script
expect 2 "--record needs a value" --record
expect 2 "--trace needs a value" --record "$WORK/game.script" --trace
expect 2 "--record is given more than once" --record "$WORK/a" --record "$WORK/b"
# A replay records nothing, and a recording it cannot watch is told before any window opens.
printf '0 down X\n# frames 10\n' >"$WORK/watched.script"
expect 2 "--replay does not go with --record" --replay "$WORK/watched.script" --record "$WORK/again.script"
expect 2 "--replay does not go with --trace" --trace - --replay "$WORK/watched.script"
expect 2 "--replay does not go with --host" --replay "$WORK/watched.script" --host
expect 2 "--replay does not go with --join" --replay "$WORK/watched.script" --join localhost --code ABCD-EFGH
expect 2 "--replay does not go with --server" --replay "$WORK/watched.script" --server ws://localhost
# Netplay's options that do not go together, before any connection is tried.
expect 2 "--host and --join go one without the other" --host --join localhost --code ABCD-EFGH
expect 2 "--code, --input-delay and --server go with --host or --join" --server ws://localhost
expect 2 "with --server, --host takes no PORT and --join no HOST: the server brings the games together" \
  --host 24642 --server ws://localhost
expect 2 "with --server, --host takes no PORT and --join no HOST: the server brings the games together" \
  --join localhost --server ws://localhost --code ABCD-EFGH
expect 2 "--join needs HOST, HOST:PORT or [IPV6]:PORT, or --server URL" --join --code ABCD-EFGH
expect 2 "--server needs ws://HOST[:PORT][/PATH] or wss://HOST[:PORT][/PATH]" --host --server http://localhost
printf '0 down Up\n12 down Nokey\n' >"$WORK/bad.script"
expect 2 "'$WORK/bad.script':2: unknown key 'Nokey'" --replay "$WORK/bad.script"
expect 2 "cannot read '$WORK/none.script': No such file or directory" --replay "$WORK/none.script"
# A short file that claims more frame calls than a recording may hold is refused at once,
# not read into memory call by call.
most="a recording holds at most 5184000 frame calls (24 hours at 60 a second)"
# Each: the file's two lines, and where and what the refusal says.
for claim in "0 down X|# frames 100000000|2: frame count '100000000'" \
  "9223372036854775807 down X||1: frame number '9223372036854775807'" \
  "5184000 up X||1: frame number '5184000'"; do
  IFS='|' read -r first second says <<<"$claim"
  printf '%s\n%s\n' "$first" "$second" >"$WORK/claims.script"
  expect 2 "'$WORK/claims.script':$says is too large: $most" --replay "$WORK/claims.script"
done
: >"$WORK/empty.script"
expect 2 "'$WORK/empty.script': nothing to watch: no events and no '# frames N' line" \
  --replay "$WORK/empty.script"
echo "an earlier game" >"$WORK/same.script"
expect 2 "--record '$WORK/same.script' and --trace '$WORK/./same.script' are the same file" \
  --record "$WORK/same.script" --trace "$WORK/./same.script"
# Standard output is a file too: here the one named for the trace.
status=0
"$TWINFIRE" --record - --trace "$WORK/same.script" >>"$WORK/same.script" 2>"$WORK/err" || status=$?
[ "$status" = 2 ] && [ "$(cat "$WORK/err")" = \
  "twinfire: --record '-' and --trace '$WORK/same.script' are the same file" ] ||
  fail "standard output as the trace: status $status, $(cat "$WORK/err")"
kept "$WORK/same.script" "an earlier game"
# A file not yet created is one file under any spelling too.
cd "$WORK"
expect 2 "--record 'new.script' and --trace './new.script' are the same file" \
  --record new.script --trace ./new.script
cd - >/dev/null
[ ! -e "$WORK/new.script" ] || fail "a file was written on a bad command line"
kept "$WORK/same.script" "an earlier game"
# So is one pipe: a script and a trace mixed in it would be neither.
{ "${GAME_COMMAND[@]}" --record - --trace - 2>"$WORK/err" && echo 0 >"$WORK/status" ||
  echo $? >"$WORK/status"; } | cat >"$WORK/piped"
[ "$(cat "$WORK/status")" = 2 ] && [ ! -s "$WORK/piped" ] && [ "$(cat "$WORK/err")" = \
  "twinfire: --record '-' and --trace '-' are the same file" ] ||
  fail "one pipe for both: status $(cat "$WORK/status"), $(cat "$WORK/err")"
expect 2 "--trace needs a value, not the option --record" --trace --record "$WORK/a"
expect 2 "--present needs auto, vsync or paced" --present sometimes
expect 2 "--present needs a value" --trace "$WORK/trace.jsonl" --present
expect 2 "--scale needs a whole number from 1 to 8, not '0'" --scale 0
expect 2 "--fps needs a whole number, not 'abc'" --fps abc
expect 2 "--fps needs a whole number from 1 to 1000, not '1001'" --fps 1001
expect 2 "--pad-player needs a whole number from 1 to 2, not '3'" --pad-player 3
expect 2 "--scale needs a value" --fullscreen --scale
expect 2 "--fullscreen is given more than once" --fullscreen --fullscreen

start_x
expect 1 "cannot write '$WORK/none/game.script': No such file or directory" \
  --record "$WORK/none/game.script"
expect 1 "cannot write '$WORK/none/trace.jsonl': No such file or directory" \
  --record "$WORK/same.script" --trace "$WORK/none/trace.jsonl"
kept "$WORK/same.script" "an earlier game"
[ ! -e "$WORK/game.script" ] || fail "a file was written on a bad command line"

# The game records into a device that is always full and into a file on a disk
# that fills up after a few kilobytes.
echo "an earlier trace" >"$WORK/old.jsonl"
(
  ulimit -f 16              # blocks of 1 KiB
  trap '' XFSZ              # a write past it fails rather than ending the game
  exec "$TWINFIRE" --record /dev/full --trace "$WORK/old.jsonl" 2>"$WORK/game.err"
) &
GAME=$!
STARTED+=("$GAME")
WID=$(find_window TwinFire)
xdotool windowfocus --sync "$WID"
xdotool keydown Right
poll 20 eval '[ "$(wc -l <"$WORK/game.err")" = 2 ]' ||
  fail "the failures were not told as they came: $(cat "$WORK/game.err")"
# The game plays on: player 1 keeps moving right.
shot
left=$(left_of "$SHOT" 0 440 500 40 $PLAYER1_COLOURS)
poll 10 eval 'shot; (($(left_of "$SHOT" 0 440 500 40 $PLAYER1_COLOURS) > left))' ||
  fail "the game stopped with its files"
xdotool keyup Right
kill -TERM "$GAME"
wait_exit 10
[ "$EXIT_STATUS" = 1 ] || fail "the game ended with status $EXIT_STATUS after its files failed"
# In the order they failed, which depends on when the key came.
[ "$(LC_ALL=C sort "$WORK/game.err")" = "twinfire: cannot write '/dev/full': No space left on device
twinfire: cannot write '$WORK/old.jsonl': File too large" ] ||
  fail "not one line per file: $(cat "$WORK/game.err")"
kept "$WORK/old.jsonl" "an earlier trace"
echo "full files: told at once, played on, status 1, the old trace kept"

# A reader that goes away (the end of `| head`) is a file that failed: told at
# once, and the game plays on.
mkfifo "$WORK/reader"
exec 3<>"$WORK/reader"  # a reader there while the game opens it
start_game --trace - >"$WORK/reader" 3<&-
exec 3<&-
said="twinfire: cannot write the standard output: Broken pipe"
poll 20 eval '[ "$(cat "$WORK/game.err")" = "$said" ]' ||
  fail "the reader's going was not told: $(cat "$WORK/game.err")"
! game_ended || fail "the game ended with its reader"
kill -TERM "$GAME"
wait_exit 10
[ "$EXIT_STATUS" = 1 ] || fail "the game ended with status $EXIT_STATUS after its reader went away"
echo "a reader gone: told at once, played on, status 1"
