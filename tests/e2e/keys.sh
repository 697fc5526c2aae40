# Real key presses in the real window: X and Q, held long enough, fire a rocket
# from each plane and each "Ammuksia" line goes from 10 to 9; Right moves
# player 1 and D player 2 to the right. The game is frozen while each picture
# is checked (see step_until), so it is still early in the level at the end.
source "$(dirname "$0")/lib.sh" "$@"

start_x
sim_picture first 1
# Both players fire their first rocket at the earliest in the frame with Ticks = 51.
sim_picture fired 53 "0 down X" "0 down Q"
start_game
freeze

# A rocket starts centred on its plane, 10 wide; it is seen once it has flown above it.
rockets_above_both() {
  shot
  (($(count "$SHOT" 115 0 10 440 $ROCKET) > 0 && $(count "$SHOT" 375 0 10 440 $ROCKET) > 0))
}
xdotool keydown x q
step_until 30 rockets_above_both || fail "holding X and Q put no rocket above each plane"
xdotool keyup x q
[ "$(differing "$SHOT" 500 0 "$WORK/fired.png" 500 0 140 480)" = 0 ] ||
  fail "the status text is not that of one rocket fired by each player (Ammuksia 9)"
echo "rockets above both planes; Ammuksia 10 -> 9 for both"

# The planes' left edges in the bottom rows.
lefts() {
  LEFT1=$(left_of "$1" 0 440 500 40 $PLAYER1_COLOURS)
  LEFT2=$(left_of "$1" 0 440 500 40 $PLAYER2_COLOURS)
}
lefts "$WORK/first.png"
LEFT1_AT_START=$LEFT1 LEFT2_AT_START=$LEFT2

both_moved_right() {
  shot
  lefts "$SHOT"
  ((LEFT1 > LEFT1_AT_START && LEFT2 > LEFT2_AT_START))
}
xdotool keydown Right d
step_until 30 both_moved_right || fail "holding Right and D did not move both planes right"
xdotool keyup Right d

# Once the keys are up the planes stand still, whole, at the bottom, further right.
standing_still() {
  local before="$LEFT1 $LEFT2"
  shot
  lefts "$SHOT"
  [ "$LEFT1 $LEFT2" = "$before" ]
}
step_until 30 standing_still || fail "the planes go on moving after the keys are up"
moved1=$((LEFT1 - LEFT1_AT_START)) moved2=$((LEFT2 - LEFT2_AT_START))
[ "$(differing "$SHOT" $((100 + moved1)) 440 "$WORK/first.png" 100 440 40 40)" = 0 ] ||
  fail "player 1 is not its whole picture at its new place"
[ "$(differing "$SHOT" $((360 + moved2)) 440 "$WORK/first.png" 360 440 40 40)" = 0 ] ||
  fail "player 2 is not its whole picture at its new place"
[ "$(count "$SHOT" 0 440 500 40 $PLAYER1_COLOURS $PLAYER2_COLOURS)" = $((2 * PLANE_PIXELS)) ] ||
  fail "the planes left something behind"
echo "player 1 moved $moved1 pixels right, player 2 $moved2"
