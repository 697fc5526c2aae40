# twinfire.exe answers its command line as the Linux game does: the same help
# and version, and for a bad command line, one file named twice, a file it
# cannot write or a recording it cannot watch, the same one line and exit
# status, leaving an earlier file as it was.
#   command_line.sh TWINFIRE_EXE TWINFIRE_SIM NATIVE_TWINFIRE
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
source "$E2E_DIR/../windows/answers.sh"
windows=$(realpath "$1") native=$(realpath "$3")

start_x
cd "$WORK"
echo "an earlier game" >same.script
printf '0 down Up\n12 down Nokey\n' >bad.script
same_answers "$native" "$windows" \
  "--help" "--version" "game.script" "--record" "--record a --record b" \
  "--record same.script --trace ./same.script" "--present sometimes" "--scale 0" \
  "--fps abc" "--fps 1001" "--pad-player 3" "--fullscreen --fullscreen" \
  "--record none/game.script" "--record same.script --trace none/trace.jsonl" \
  "--replay bad.script" "--replay none.script" "--replay same.script --record other.script"
[ "$(cat same.script)" = "an earlier game" ] || fail "same.script was changed"
[ -z "$(find . -name '*.part')" ] || fail "a temporary file was left behind"
