# A window made 800 x 600 shows the same picture at the top left, 1:1, and
# black in the new area.
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_game
xdotool windowsize "$WID" 800 600

resized_picture_shown() {
  shot
  [ "$(size_of "$SHOT")" = "800 600" ] || why "the window is $(size_of "$SHOT"), not 800 600" || return
  [ "$(count "$SHOT.px" 640 0 160 600 000000)" = $((160 * 600)) ] ||
    why "the new area on the right is not black" || return
  [ "$(count "$SHOT.px" 0 480 640 120 000000)" = $((640 * 120)) ] ||
    why "the new area at the bottom is not black" || return
  first_picture "$SHOT"
}
poll 10 resized_picture_shown || fail "$WHY"

# The game goes on drawing at 1:1 in the larger window.
player1_moved() {
  shot
  (($(left_of "$SHOT.px" 0 440 500 40 $PLAYER1_COLOURS) > $(left_of "$WORK/first.png.px" 0 440 500 40 $PLAYER1_COLOURS)))
}
xdotool keydown Right
poll 10 player1_moved || fail "player 1 does not move in the resized window"
xdotool keyup Right
[ "$(count "$SHOT.px" 0 440 500 40 $PLAYER1_COLOURS)" = $PLANE_PIXELS ] || fail "player 1 is not whole after moving"
[ "$(count "$SHOT.px" 640 0 160 600 000000) $(count "$SHOT.px" 0 480 640 120 000000)" = \
  "$((160 * 600)) $((640 * 120))" ] || fail "the new area is not black while the game runs"
echo "resized to 800 x 600: picture at the top left at 1:1, new area black, the game goes on"
