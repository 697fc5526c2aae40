# Without any display the game says so in one line and ends with status 1.
source "$(dirname "$0")/lib.sh" "$@"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$TWINFIRE" >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" = 1 ] || fail "status $status, not 1"
[ ! -s "$WORK/out" ] || fail "it wrote to standard output: $(cat "$WORK/out")"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "not one line on standard error: $(cat "$WORK/err")"
grep -q 'display' "$WORK/err" ||
  fail "the line does not say that there is no display: $(cat "$WORK/err")"
echo "without a display: $(cat "$WORK/err")"
