# The real game in a real window: its first picture, then closing the window.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game
freeze

first_picture_shown() {
  shot
  [ "$(size_of "$SHOT")" = "640 480" ] ||
    why "the window is $(size_of "$SHOT"), not 640 480" || return
  first_picture "$SHOT"
}
step_until 30 first_picture_shown || fail "$WHY"
thaw

/usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"
ended_cleanly 2 "closing the window"
echo "first picture shown; closed with status 0"
