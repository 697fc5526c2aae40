# Shared by the real-window tests, which source it with their own arguments:
#   source lib.sh PATH_TO_TWINFIRE PATH_TO_TWINFIRE_SIM
# The game may be the Windows build's twinfire.exe, which then runs under Wine.
# A private virtual X server, the game in it, its window, screenshots and what
# they show. Every process a test starts is stopped when the test exits.
set -euo pipefail

TWINFIRE=$1
TWINFIRE_SIM=$2
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
GAME_COMMAND=("$TWINFIRE")
# Seconds more for a program to end: Wine takes about three to end any Windows
# program on these machines (the minimal SDL2 program as long as the game).
EXIT_ALLOWANCE=0
if [[ $TWINFIRE == *.exe ]]; then
  GAME_COMMAND=("$E2E_DIR/../../scripts/wine-run" "$TWINFIRE")
  EXIT_ALLOWANCE=5
fi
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
    kill -CONT "${STARTED[i]}" 2>/dev/null || true  # a frozen game takes the signal once thawed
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

# Milliseconds of the wall clock; EPOCHREALTIME's decimal point follows the locale.
now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }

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

# start_x [WIDTHxHEIGHT]: a virtual X server of our own (1024 x 768 unless told)
# on a display number nobody else uses.
start_x() {
  rm -f "$WORK/display"  # a test may start a second server: not the first one's number
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1:-1024x768}x24" 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  STARTED+=($!)
  poll 20 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$(cat "$WORK/display")"
  unset WAYLAND_DISPLAY
  poll 20 xset q >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}

# A window manager, for what X leaves to one: the full screen.
start_wm() {
  poll 20 wm_up || fail "the window manager did not start: $(cat "$WORK/wm.log")"
}
WM=""
# For poll: whether the window manager runs; (re)starts it when it has ended. On a
# busy machine Openbox has once failed to open a display that had just answered.
wm_up() {
  local state=""
  [ -z "$WM" ] || state=$(ps -o stat= -p "$WM") || true
  if [[ -z $state || $state == Z* ]]; then  # not started, or ended
    openbox --sm-disable >>"$WORK/wm.log" 2>&1 &
    WM=$!
    STARTED+=("$WM")
  fi
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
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
  "${GAME_COMMAND[@]}" "$@" 2>"$WORK/game.err" &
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
# $EXIT_STATUS; fails if it still runs after SECONDS (and the allowance above).
wait_exit() {
  local seconds=$(($1 + EXIT_ALLOWANCE))
  poll "$seconds" game_ended || fail "the game still runs after $seconds s"
  EXIT_STATUS=0
  wait "$GAME" || EXIT_STATUS=$?
}

# ended_cleanly SECONDS WHAT: the game ends within SECONDS, with status 0 and
# without a word on standard error; WHAT says what ended it.
ended_cleanly() {
  wait_exit "$1"
  [ "$EXIT_STATUS" = 0 ] || fail "$2: the game ended with status $EXIT_STATUS"
  [ ! -s "$WORK/game.err" ] || fail "$2: the game wrote to standard error: $(cat "$WORK/game.err")"
}

# shot: a screenshot of the game's window, in $SHOT.
SHOTS=0
shot() {
  SHOTS=$((SHOTS + 1))
  SHOT=$WORK/shot$SHOTS.png
  import -window "$WID" "$SHOT"
}

# sim_picture NAME FRAMES [SCRIPT_LINE...]: the headless runner's picture after
# FRAMES frame calls of the script, in $WORK/NAME.png.
sim_picture() {
  local name=$1 frames=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/$name.script"
  "$TWINFIRE_SIM" --frames "$frames" --input "$WORK/$name.script" --screenshot "$WORK/$name.png"
}

size_of() { identify -format '%w %h' "$1"; }

# Watching the game at leisure. A stopped game (SIGSTOP) runs no frames and its
# window goes on showing its last picture, so slow checks do not fall behind
# the game and its timetable of enemies; keys pressed meanwhile wait in the X
# server until it runs again.
freeze() { kill -STOP "$GAME"; }
thaw() { kill -CONT "$GAME"; }

# step_until SECONDS CHECK...: lets the frozen game run for a few frames at a time
# and runs CHECK after each run, until CHECK succeeds; fails when SECONDS have
# passed without success. The game stays frozen.
step_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until thaw && sleep 0.05 && freeze && "$@"; do
    (($(now_ms) < deadline)) || return 1
  done
}

# pixels PNG X Y W H: the region's pixels as "x y RRGGBB" lines, x and y counted
# from its top left corner; small regions keep the checks quick.
pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 { print $1, $2, substr($6, 2) }'
}

# count PNG X Y W H COLOUR...: how many pixels of the region have one of the colours.
count() {
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v colours="${*:6}" '
    BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; i++) wanted[c[i]] = 1 }
    $3 in wanted { k++ }
    END { print k + 0 }'
}

# left_of PNG X Y W H COLOUR...: the picture's leftmost column in the region that
# holds one of the colours, or -1.
left_of() {
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v x="$2" -v colours="${*:6}" '
    BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; i++) wanted[c[i]] = 1; left = -1 }
    ($3 in wanted) && (left < 0 || $1 < left) { left = $1 }
    END { print left < 0 ? -1 : x + left }'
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
# Ticks = 100 on, so that half may differ from the first frame.
first_picture() {
  local png=$1 differ
  [ -f "$WORK/first.png" ] || sim_picture first 1
  differ=$(differing "$png" 0 240 "$WORK/first.png" 0 240 500 240)
  [ "$differ" = 0 ] ||
    why "$differ pixels of the lower playfield differ from the runner's first picture" || return
  differ=$(differing "$png" 500 0 "$WORK/first.png" 500 0 140 480)
  [ "$differ" = 0 ] ||
    why "$differ pixels of the status strip differ from the runner's first picture" || return

  # What the first picture shows, whoever drew it. The lower playfield: both
  # planes whole at their start places, black around them.
  local planes
  planes=$(pixels "$png" 0 240 500 240 | awk -v one="$PLAYER1_COLOURS" -v two="$PLAYER2_COLOURS" '
    BEGIN {
      split(one, c); for (i in c) player1[c[i]] = 1
      split(two, c); for (i in c) player2[c[i]] = 1
    }
    { y = $2 + 240 }
    ($3 in player1) && $1 >= 100 && $1 < 140 && y >= 440 { p1++; next }
    ($3 in player2) && $1 >= 360 && $1 < 400 && y >= 440 { p2++; next }
    $3 != "000000" { stray++ }
    END { printf "%d %d %d", p1, p2, stray }')
  [ "$planes" = "$PLANE_PIXELS $PLANE_PIXELS 0" ] ||
    why "not both planes whole at their start places on black" \
      "(pixels of player 1, of player 2, others: $planes)" || return
  # The status strip: four green lines from y = 10 and four blue ones from
  # y = 110, 15 pixels apart, from x = 520 on, black around them.
  local text
  text=$(pixels "$png" 500 0 140 480 | awk -v green=$GREEN -v blue=$BLUE '
    $3 == "000000" { next }
    $3 == green && $1 >= 20 && $2 >= 10 && $2 < 70 { line[int(($2 - 10) / 15)] = 1; next }
    $3 == blue && $1 >= 20 && $2 >= 110 && $2 < 170 { line[4 + int(($2 - 110) / 15)] = 1; next }
    { stray++ }
    END { for (i in line) lines++; printf "%d %d", lines, stray }')
  [ "$text" = "8 0" ] ||
    why "not eight status lines in their rows on black (lines, other pixels: $text)" || return
}

# new_area_black: whether all of $SHOT, a window made 800 x 600, is black outside
# the game's 640 x 480 picture.
new_area_black() {
  local black
  black="$(count "$SHOT" 640 0 160 600 000000) $(count "$SHOT" 0 480 640 120 000000)"
  [ "$black" = "$((160 * 600)) $((640 * 120))" ] ||
    why "the new area is not black (black pixels right, below: $black)"
}

# For step_until: whether the window is 640 x 480 and shows the game's first
# picture (in $SHOT; why not in $WHY).
first_picture_shown() {
  shot
  [ "$(size_of "$SHOT")" = "640 480" ] ||
    why "the window is $(size_of "$SHOT"), not 640 480" || return
  first_picture "$SHOT"
}

# show_first_picture [OPTION...]: starts the game and lets it run until its window
# shows the first picture (in $SHOT).
show_first_picture() {
  start_game "$@"
  freeze
  step_until 30 first_picture_shown || fail "$WHY"
  thaw
}

# close_game SECONDS: closes the window as a window manager does; the game must end
# cleanly within SECONDS.
close_game() {
  /usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"
  ended_cleanly "$1" "closing the window"
}

# start_netplay_game NAME COMMAND...: a game that plays over the network (COMMAND with
# its netplay options) in this X server, recording to NAME.script and NAME.jsonl, its
# standard output in NAME.out and what it says (standard error) in NAME.err; its window
# has the focus. With STDOUT=record or STDOUT=trace, that file is written to standard
# output ("-") instead, which must then hold nothing else for the runner to replay it.
start_netplay_game() {
  local name=$1 script=$WORK/$1.script trace=$WORK/$1.jsonl out=$WORK/$1.out
  shift
  case ${STDOUT:-} in
    record) script=- out=$WORK/$name.script ;;
    trace) trace=- out=$WORK/$name.jsonl ;;
  esac
  "$@" --record "$script" --trace "$trace" >"$out" 2>"$WORK/$name.err" &
  GAME=$!
  STARTED+=("$GAME")
  WID=$(find_window "TwinFire - .*")
  xdotool windowfocus --sync "$WID"
}

# both_play SECONDS: the host (host.err) and the joiner (join.err) say within SECONDS
# that they play (a Windows game's lines end with a carriage return).
both_play() {
  poll "$1" grep -q "^player 1, playing" "$WORK/host.err" || fail "the host does not play: $(cat "$WORK/host.err")"
  poll "$1" grep -q "^player 2, playing" "$WORK/join.err" || fail "the joiner does not play: $(cat "$WORK/join.err")"
}

# same_game MIN_FRAMES: what the host and the joiner recorded (host.* and join.*) is one
# game: the runner plays each script to that side's trace, the joiner played more than
# MIN_FRAMES frames, and its trace and its keys are the start of the host's. The
# joiner's frames are left in $JOINED.
same_game() {
  local side keys
  for side in host join; do
    "$TWINFIRE_SIM" --input "$WORK/$side.script" --trace "$WORK/$side.runner.jsonl"
    cmp "$WORK/$side.jsonl" "$WORK/$side.runner.jsonl" || fail "the runner plays the $side's recording otherwise"
  done
  JOINED=$(wc -l <"$WORK/join.jsonl")
  ((JOINED > $1)) || fail "the joiner played $JOINED frames"
  cmp <(head -n "$JOINED" "$WORK/host.jsonl") "$WORK/join.jsonl" || fail "the two machines played different games"
  keys=$(grep -vc '^#' "$WORK/join.script") || true
  cmp <(grep -v '^#' "$WORK/host.script" | head -n "$keys") <(grep -v '^#' "$WORK/join.script") ||
    fail "the two recordings differ in their keys"
}

# play_and_part HOST_DISPLAY HOST_PID JOIN_PID: the host (in HOST_DISPLAY) and the
# joiner (in this X server) each steer and fire with their own keys, the joiner with
# player 1's; the joiner leaves, the host sees it go and ends too. What both recorded
# is then one game of more than 60 frames (same_game) with both planes' keys.
play_and_part() {
  local host_display=$1 host_game=$2 join_game=$3
  DISPLAY=$host_display xdotool keydown Right x
  xdotool keydown Up Return
  sleep 1
  DISPLAY=$host_display xdotool keyup Right x
  xdotool keyup Up Return
  sleep 0.5

  kill -TERM "$join_game"
  netplay_game_ended join "$join_game"
  poll 10 grep -q "^player 1, the other player left" "$WORK/host.err" ||
    fail "the host did not see the joiner leave: $(cat "$WORK/host.err")"
  sleep 0.5
  kill -TERM "$host_game"
  netplay_game_ended host "$host_game"

  same_game 60
  grep -q "down Right" "$WORK/host.script" && grep -q "down W" "$WORK/host.script" ||
    fail "the host's recording lacks a plane's keys: $(cat "$WORK/host.script")"
}

# netplay_game_ended NAME PID: the game NAME, asked to end, ends with status 0, nothing
# on standard output but what it was told to write there, and no error among its lines
# (NAME.err): no refusal, no desync.
netplay_game_ended() {
  GAME=$2
  wait_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "the $1 ended with status $EXIT_STATUS: $(cat "$WORK/$1.err")"
  [ ! -s "$WORK/$1.out" ] || fail "the $1 wrote to standard output: $(cat "$WORK/$1.out")"
  ! grep "^twinfire: " "$WORK/$1.err" || fail "the $1 told of an error"
}
