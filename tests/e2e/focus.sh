# Giving the focus to another window stops the game; giving it back resumes
# it, and a player-2 key held across the change does not stay held. The game's
# trace (one line per frame call) shows whether frames run.
source "$(dirname "$0")/lib.sh" "$@"

start_x
# The trace on standard output, to read as it grows: a file takes its place only at the end.
start_game --trace - >"$WORK/trace.jsonl"
frames() { wc -l <"$WORK/trace.jsonl"; }
# x_of CLASS [FIRST_LINE]: the X of the player of that class in every trace line
# from FIRST_LINE on (the last line by default), one value per line.
x_of() {
  local lines
  if [ $# -gt 1 ]; then lines=(-n "+$2"); else lines=(-n 1); fi
  tail "${lines[@]}" "$WORK/trace.jsonl" | grep -o "\"class\":\"$1\",\"x\":[-0-9.e]*" | cut -d: -f3
}
moved_right() { (($(x_of "$1") > $2)); }

xdotool keydown d
poll 10 moved_right Tplayer2 360 || fail "holding D did not move player 2"

xlogo -geometry 64x64+0+0 2>"$WORK/xlogo.err" &
STARTED+=($!)
xdotool windowfocus --sync "$(find_window xlogo)"

# Frames stop soon after the focus has gone, though D is still held.
no_frames_for_a_second() {
  local before
  before=$(frames)
  sleep 1
  [ "$(frames)" = "$before" ]
}
poll 10 no_frames_for_a_second || fail "frames go on without the focus"
shot
paused=$SHOT
sleep 1
shot
[ "$(differing "$paused" 0 0 "$SHOT" 0 0 640 480)" = 0 ] ||
  fail "the picture changes without the focus"
paused_frames=$(frames)
x2_paused=$(x_of Tplayer2)
xdotool keyup d

# With the focus back, frames run again and player 1 answers its keys ...
xdotool windowfocus --sync "$WID"
xdotool keydown Right
poll 10 moved_right Tplayer1 100 || fail "the game does not go on with the focus back"
xdotool keyup Right
# ... while player 2, whose D was released elsewhere, stands still in every frame.
x2_since=$(x_of Tplayer2 "$((paused_frames + 1))" | sort -u)
[ "$x2_since" = "$x2_paused" ] || fail "player 2 moved on with the focus back (x: $x2_since)"
(($(frames) > paused_frames)) || fail "no frame ran with the focus back"
echo "paused at frame $paused_frames without the focus; resumed; player 2 stayed at x = $x2_paused"
