# Watching a recording in the window: paused anywhere by its keys, the window
# shows the runner's picture of that very frame call, reached forward, backward
# and from the end; the speed keys change the pace; the players' keys do
# nothing. (What it refuses to watch: command_line.sh.)
source "$(dirname "$0")/lib.sh" "$@"

# A game of both planes flying and firing, its last frame call 4999.
script=$WORK/game.script
{
  echo "0 down X"
  echo "0 down Q"
  echo "40 down Left"
  echo "90 up Left"
  echo "100 down D"
  echo "400 up D"
  echo "700 unready"
  echo "701 unready"
  echo "1500 down Right"
  echo "2600 up Right"
  echo "2700 up X"
  echo "3000 down W"
  echo "3100 up W"
  echo "# frames 5000"
} >"$script"

frames=(0 599 600 601 700 701 702 900 1099 1399 4699 4999)
"$TWINFIRE_SIM" --input "$script" --screenshot-at "$(IFS=,; echo "${frames[*]}")" "$WORK/runner"

start_x
"${GAME_COMMAND[@]}" --replay "$script" --fps 60 2>"$WORK/game.err" &
GAME=$!
STARTED+=("$GAME")
WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^TwinFire replay' | head -1) ||
  fail "no replay window appeared: $(cat "$WORK/game.err")"
xdotool windowfocus --sync "$WID"
caption() { xdotool getwindowname "$WID"; }
# The keys are in the caption until one is used.
poll 10 eval '[[ $(caption) == *"  -  Space pause, Left/Right 5 s"* ]]' || fail "the caption shows no keys: $(caption)"
# at FRAME: the caption says the replay is paused at FRAME.
at() { [[ $(caption) == *"frame $1 / 4999"*paused ]]; }

# key KEY... FRAME: presses the keys; the replay must come to rest at FRAME, showing
# the runner's picture of it.
key() {
  local frame=${*: -1}
  xdotool key "${@:1:$#-1}"
  poll 10 at "$frame" || fail "after ${*:1:$#-1}: the caption says '$(caption)', not frame $frame paused"
  shot
  local differ
  differ=$(differing "$SHOT" 0 0 "$WORK/runner-$frame.png" 0 0 640 480)
  [ "$differ" = 0 ] || fail "frame call $frame: $differ pixels differ from the runner's picture"
  (($# > 8)) && set -- "$1 and $(($# - 2)) more keys" "$frame"
  echo "frame call $frame after ${*:1:$#-1}: the runner's picture"
}

key space Home 0
key Right Right 600
key shift+Right 601
key End 4999
key Left 4699
key Prior Next Next Next Next Next 0   # back past the start: the start
key Right Right 600
key Right 900
key Left 600
key shift+Right 601
key shift+Left shift+Left 599
key Home 0
# Into and out of the frame calls that drew nothing: the picture stays the last one drawn.
key Home Right Right 600
steps=()
for ((i = 0; i < 100; i++)); do steps+=(shift+Right); done
key "${steps[@]}" 700
key shift+Right 701
key shift+Right 702
# The players' keys do nothing.
key x Up w d q Down Return 702
key End Next 1399
key Left 1099

# The pace, read from the caption and whatever the machine's speed: at 8x each tick
# moves 8 frame calls on, so that from the first one every frame call shown is a
# multiple of 8 (or the last); at 1/4x it still moves on.
frame_now() { caption | sed -n 's/.*frame \([0-9]*\) .*/\1/p'; }
xdotool key Home KP_Add KP_Add KP_Add
poll 5 eval '[[ $(caption) == *" 8x  paused" ]]' || fail "three times + do not make 8x: $(caption)"
xdotool key space
seen=()
until f=$(frame_now) && seen+=("$f") && ((f >= 800)); do
  ((f % 8 == 0)) || fail "at 8x from the start, frame call $f is shown"
  ((${#seen[@]} < 600)) || fail "at 8x the replay does not reach frame call 800: ${seen[*]: -5}"
  sleep 0.05
done
((f % 8 == 0 || f == 4999)) || fail "at 8x from the start, frame call $f is shown"
xdotool key KP_Subtract KP_Subtract KP_Subtract KP_Subtract KP_Subtract
poll 5 eval '[[ $(caption) == *" 1/4x" ]]' || fail "five times - do not make 1/4x: $(caption)"
slow_from=$(frame_now)
poll 30 eval '(($(frame_now) > slow_from))' || fail "at 1/4x the replay stays at frame call $slow_from"
echo "at 8x: frame calls ${seen[*]:0:4} ... $f; at 1/4x it moves on from $slow_from"

# At the end it pauses, and stays until the window is closed.
xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add End
poll 10 at 4999 || fail "End: $(caption)"
close_game 10
