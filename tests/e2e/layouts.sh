# Player 2 under real keyboard layouts, the keys pressed by their place as a
# player's fingers do (X keycodes through XTest): the keys at the places of
# W, A, S, D and Q move it and fire under Russian, Greek and Hebrew layouts,
# where they give no Latin letter, and AZERTY's own W, A and Q keys do; player
# 1, read by position, answers H throughout. A key pressed under one layout and
# released under another, or released while another program holds the
# keyboard, does not stay held. The game's trace tells where the planes are.
source "$(dirname "$0")/lib.sh" "$@"

# X keycodes of the keys at the places of these US letters.
Q=24 W=25 A=38 S=39 D=40 H=43 Z=52

start_x
# One helper for every key and layout change (each start of Python takes long).
coproc KEYS { /usr/bin/python3 "$E2E_DIR/xtest_keys.py"; }
STARTED+=("$KEYS_PID")
keys() {
  local reply
  echo "$*" >&"${KEYS[1]}"
  read -r reply <&"${KEYS[0]}"
  [ "$reply" = ok ] || fail "xtest_keys.py $*: $reply"
}
keys layout:ru
start_game --trace - >"$WORK/trace.jsonl"
freeze

# The last frame and where the planes are in it: FRAME X1 Y1 X2 Y2 AMMO2.
read_planes() {
  local last
  last=$(tail -n 1 "$WORK/trace.jsonl" | jq -r '[.frame,
      (.sprites[] | select(.class == "Tplayer1") | .x, .y),
      (.sprites[] | select(.class == "Tplayer2") | .x, .y, .ammo)] | @tsv') || return 1
  read -r FRAME X1 Y1 X2 Y2 AMMO2 <<<"$last"
  [ -n "$AMMO2" ]
}
# Checks against the planes when the keys went down (x1, x2, y2, ammo: the caller's).
went_up_left() { read_planes && ((X2 < x2 && Y2 < y2 && X1 < x1)); }
went_down_right() { read_planes && ((X2 > x2 && Y2 > y2)); }
fired() { read_planes && ((AMMO2 < ammo)); }
went_left() { read_planes && ((X2 < x2)); }
# Neither plane moved while a few frames ran.
standing_still() {
  local before="$X1 $Y1 $X2 $Y2" frame=$FRAME
  read_planes && ((FRAME >= frame + 2)) && [ "$X1 $Y1 $X2 $Y2" = "$before" ]
}
settle() {
  read_planes
  step_until 10 standing_still || fail "$1"
}

# play LAYOUT UP LEFT DOWN RIGHT FIRE: player 2 answers the keys at these places.
play() {
  local layout=$1 up=$2 left=$3 down=$4 right=$5 fire=$6 x1 x2 y2 ammo
  keys "layout:$layout"
  read_planes
  x1=$X1 x2=$X2 y2=$Y2
  keys "down:$up" "down:$left" "down:$H"
  step_until 10 went_up_left || fail "$layout: player 2 did not go up and left, or player 1 left"
  keys "up:$up" "up:$left" "up:$H"
  x2=$X2 y2=$Y2
  keys "down:$down" "down:$right"
  step_until 10 went_down_right || fail "$layout: player 2 did not go down and right"
  keys "up:$down" "up:$right"
  ammo=$AMMO2
  keys "down:$fire"
  step_until 10 fired || fail "$layout: player 2 did not fire"
  keys "up:$fire"
  settle "$layout: a plane goes on moving after its keys are up"
  echo "$layout: player 2 moved and fired, player 1 moved"
}
play ru $W $A $S $D $Q
play gr $W $A $S $D $Q
play il $W $A $S $D $Q
play fr $Z $Q $S $D $A

# pressed_then_switched LAYOUT KEY STEPS...: the key goes down under LAYOUT and
# moves player 2 left; STEPS switch the layout and release it.
pressed_then_switched() {
  local x2
  keys "layout:$1" "down:$2"
  read_planes
  x2=$X2
  step_until 10 went_left || fail "$1: the key at keycode $2 did not move player 2 left"
  keys "${@:3}"
  settle "$*: player 2 flies on by itself"
  # Held, it would have flown on to the edge and stopped there.
  ((X2 > 0)) || fail "$*: player 2 flew on to the edge"
}
# AZERTY's A (at Q's place) released under a US layout, where that key is Q.
pressed_then_switched fr $Q layout:us "up:$Q"
# The key at A's place under a Russian layout, released while another program
# holds the keyboard and the layout becomes AZERTY (where that key is Q): the
# window learns of the release only once the keyboard is back.
pressed_then_switched ru $A grab layout:fr "up:$A" ungrab
echo "no key stays held across a layout switch"
