# --fps N runs N frames a second whatever the display does: the frame calls of
# a few seconds' trace, counted loosely (a busy machine may lag behind). The
# virtual display says nothing of its refresh rate, so no note on stderr.
source "$(dirname "$0")/lib.sh" "$@"

start_x

# frames_per_second FPS: the frame calls a second at --fps FPS, over three seconds.
frames_per_second() {
  start_game --fps "$1" --trace - >"$WORK/trace$1.jsonl"
  poll 20 test -s "$WORK/trace$1.jsonl" || fail "--fps $1: no frames"
  local before after
  before=$(wc -l <"$WORK/trace$1.jsonl")
  sleep 3
  after=$(wc -l <"$WORK/trace$1.jsonl")
  kill "$GAME"
  wait "$GAME" || true
  [ ! -s "$WORK/game.err" ] || fail "--fps $1: it wrote to stderr: $(cat "$WORK/game.err")"
  echo $(((after - before) / 3))
}

slow=$(frames_per_second 20)
fast=$(frames_per_second 150)
((slow >= 10 && slow <= 30)) || fail "--fps 20 ran $slow frames a second"
((fast >= 90 && fast <= 170)) || fail "--fps 150 ran $fast frames a second, no more than a 60 Hz display"
echo "--fps 20: $slow frames a second; --fps 150: $fast"
