# A gamepad through a whole game in the real window: twinfire-pad-session plays
# with SDL's virtual joystick, records, and replays the recording headless.
#   session.sh TWINFIRE TWINFIRE_SIM TWINFIRE_PAD_SESSION
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"

start_x
start_wm
"$3" 2>"$WORK/pad.err" || fail "$(cat "$WORK/pad.err")"
