# Pictures through the renderer that presents on the vertical blank, forced:
# the virtual display has none, so SDL's own wait stands in for it. The same
# first picture as on the window's surface; in a window made 800 x 600 the
# same picture at the top left, 1:1, black around; the window closes cleanly.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game --present vsync
freeze

# picture_shown WIDTH HEIGHT: the window is that size and shows the first picture.
picture_shown() {
  shot
  [ "$(size_of "$SHOT")" = "$1 $2" ] || why "the window is $(size_of "$SHOT"), not $1 $2" || return
  [ "$1" = 640 ] || new_area_black || return
  first_picture "$SHOT"
}
step_until 30 picture_shown 640 480 || fail "$WHY"
xdotool windowsize "$WID" 800 600
step_until 30 picture_shown 800 600 || fail "$WHY"
thaw

/usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"
ended_cleanly 5 "closing the window"
echo "on the renderer: first picture shown, the same at the top left of a larger window; closed"
