# A window made 800 x 600 shows the same picture at the top left, 1:1, and
# black in the new area; the game goes on drawing there.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game
freeze
xdotool windowsize "$WID" 800 600

resized_picture_shown() {
  shot
  [ "$(size_of "$SHOT")" = "800 600" ] ||
    why "the window is $(size_of "$SHOT"), not 800 600" || return
  new_area_black || return
  first_picture "$SHOT"
}
step_until 30 resized_picture_shown || fail "$WHY"

player1_moved() {
  shot
  (($(left_of "$SHOT" 0 440 500 40 $PLAYER1_COLOURS) > LEFT1_AT_START))
}
LEFT1_AT_START=$(left_of "$WORK/first.png" 0 440 500 40 $PLAYER1_COLOURS)
xdotool keydown Right
step_until 30 player1_moved || fail "player 1 does not move in the resized window"
xdotool keyup Right
[ "$(count "$SHOT" 0 440 500 40 $PLAYER1_COLOURS)" = $PLANE_PIXELS ] ||
  fail "player 1 is not whole after moving"
new_area_black || fail "$WHY"
echo "resized to 800 x 600: picture at the top left at 1:1, new area black, the game goes on"
