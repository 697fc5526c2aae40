# Shared by the real-window tests, which source it with their own arguments:
#   source lib.sh PATH_TO_TWINFIRE PATH_TO_TWINFIRE_SIM
# A private virtual X server, the game in it, its window, screenshots and what
# they show. Every process a test starts is stopped when the test exits.
set -euo pipefail

TWINFIRE=$1
TWINFIRE_SIM=$2
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
STARTED=()
# The game's process and window, once start_game has run.
GAME=""
WID=""

# The colours of the picture, as "RRGGBB".
PLAYER1_COLOURS="006000 008000"
PLAYER2_COLOURS="0000C0 0000FF"
GREEN=008000
BLUE=0000FF
ROCKET=C0C0FF
# Opaque pixels of each plane's 40 x 40 picture.
PLANE_PIXELS=520

# Stops what the test started, the newest first so that the X server goes
# last; the screenshots of a failed test are kept for a look.
stop_started() {
  local status=$? i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    kill "${STARTED[i]}" 2>/dev/null || true
    wait "${STARTED[i]}" 2>/dev/null || true
  done
  if [ "$status" = 0 ]; then
    rm -rf "$WORK"
  else
    echo "screenshots and files of this test: $WORK" >&2
  fi
}
trap stop_started EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds;
# fails when SECONDS have passed without success.
poll() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.1
  done
}

# A virtual X server of our own on a display number nobody else uses.
start_x() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  STARTED+=($!)
  poll 20 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$(cat "$WORK/display")"
  unset WAYLAND_DISPLAY
  poll 20 xset q >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}

# find_window NAME: the id of the visible window whose whole title is NAME.
find_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) || true
  [ -n "$id" ] || fail "no window '$1' appeared"
  echo "$id"
}

# start_game [OPTION...]: the game in its window, which gets the focus.
start_game() {
  "$TWINFIRE" "$@" 2>"$WORK/game.err" &
  GAME=$!
  STARTED+=("$GAME")
  WID=$(find_window TwinFire)
  xdotool windowfocus --sync "$WID"
}

# Whether the game's process has ended (it stays a zombie until waited for).
game_ended() {
  local state
  state=$(ps -o stat= -p "$GAME") || return 0
  [[ $state == Z* ]]
}

# wait_exit SECONDS: waits for the game to end and leaves its exit status in
# $EXIT_STATUS; fails if it still runs after SECONDS.
wait_exit() {
  poll "$1" game_ended || fail "the game still runs after $1 s"
  EXIT_STATUS=0
  wait "$GAME" || EXIT_STATUS=$?
}

# pixels PNG: its pixels as "x y RRGGBB" lines, in PNG.px.
pixels() {
  convert "$1" -alpha off -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 { print $1, $2, substr($6, 2) }' >"$1.px"
}

# shot: a screenshot of the game's window in $SHOT, its pixels in $SHOT.px.
SHOTS=0
shot() {
  SHOTS=$((SHOTS + 1))
  SHOT=$WORK/shot$SHOTS.png
  import -window "$WID" "$SHOT"
  pixels "$SHOT"
}

# sim_picture NAME FRAMES [SCRIPT_LINE...]: the headless runner's picture after
# FRAMES frame calls of the script, in $WORK/NAME.png (pixels in NAME.png.px).
sim_picture() {
  local name=$1 frames=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/$name.script"
  "$TWINFIRE_SIM" --frames "$frames" --input "$WORK/$name.script" --screenshot "$WORK/$name.png"
  pixels "$WORK/$name.png"
}

size_of() { identify -format '%w %h' "$1"; }

# count PX X Y W H COLOUR...: how many pixels of the region have one of the colours.
count() {
  local px=$1 x=$2 y=$3 w=$4 h=$5
  shift 5
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v colours="$*" '
    BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; i++) wanted[c[i]] = 1 }
    $1 >= x && $1 < x + w && $2 >= y && $2 < y + h && ($3 in wanted) { k++ }
    END { print k + 0 }' "$px"
}

# left_of PX X Y W H COLOUR...: the leftmost column of the region with one of the
# colours, or -1.
left_of() {
  local px=$1 x=$2 y=$3 w=$4 h=$5
  shift 5
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v colours="$*" '
    BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; i++) wanted[c[i]] = 1; left = -1 }
    $1 >= x && $1 < x + w && $2 >= y && $2 < y + h && ($3 in wanted) && (left < 0 || $1 < left) { left = $1 }
    END { print left }' "$px"
}

# differing A AX AY B BX BY W H: how many pixels differ between the W x H
# region of picture A at (AX, AY) and that of picture B at (BX, BY).
differing() {
  convert "$1" -crop "$7x$8+$2+$3" +repage "$WORK/a.png"
  convert "$4" -crop "$7x$8+$5+$6" +repage "$WORK/b.png"
  compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}

# The checks below leave why they failed in $WHY.
WHY=""
why() {
  WHY=$*
  return 1
}

# first_picture PNG: the game's picture before anyone touches a key, at the top
# left of PNG. Enemies enter the playfield's upper half from the frame with
# Ticks = 100 on, so that part may differ from the first frame.
first_picture() {
  local png=$1 px=$1.px row
  [ -f "$WORK/first.png" ] || sim_picture first 1
  local lower top_of_lower=240
  lower=$(differing "$png" 0 $top_of_lower "$WORK/first.png" 0 $top_of_lower 500 $((480 - top_of_lower)))
  [ "$lower" = 0 ] || why "$lower pixels of the lower playfield differ from the runner's first picture" || return
  [ "$(differing "$png" 500 0 "$WORK/first.png" 500 0 140 480)" = 0 ] ||
    why "the status strip differs from the runner's first picture" || return

  # What the first picture is, whoever drew it.
  [ "$(count "$px" 100 440 40 40 $PLAYER1_COLOURS)" = $PLANE_PIXELS ] || why "player 1 is not whole at (100, 440)" || return
  [ "$(count "$px" 360 440 40 40 $PLAYER2_COLOURS)" = $PLANE_PIXELS ] || why "player 2 is not whole at (360, 440)" || return
  [ "$(count "$px" 0 $top_of_lower 500 $((480 - top_of_lower)) 000000)" = $((500 * (480 - top_of_lower) - 2 * PLANE_PIXELS)) ] ||
    why "the lower playfield is not black around the planes" || return
  for row in 10 25 40 55; do
    [ "$(count "$px" 520 $row 120 15 $GREEN)" -gt 0 ] || why "no green status line at y = $row" || return
  done
  for row in 110 125 140 155; do
    [ "$(count "$px" 520 $row 120 15 $BLUE)" -gt 0 ] || why "no blue status line at y = $row" || return
  done
  [ "$(count "$px" 520 10 120 60 $GREEN) $(count "$px" 520 110 120 60 $BLUE)" = \
    "$(count "$px" 500 0 140 480 $GREEN) $(count "$px" 500 0 140 480 $BLUE)" ] ||
    why "status text outside its rows" || return
  [ "$(count "$px" 500 0 140 480 000000 $GREEN $BLUE)" = $((140 * 480)) ] ||
    why "the status strip holds more than black, green and blue" || return
}
