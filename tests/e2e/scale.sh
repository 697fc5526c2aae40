# --scale 2 opens a window twice the size that shows the 1:1 picture enlarged
# pixel for pixel. F11 and Alt+Enter switch to the full screen and back; there
# the picture is enlarged by the largest whole factor that fits (2 on a
# 1600 x 1200 screen), centred on black. Neither key reaches the game.
source "$(dirname "$0")/lib.sh" "$@"

start_x 1600x1200
start_wm
# On standard output, to be read while the game runs: a file takes its place only at the end.
start_game --scale 2 --record - >"$WORK/game.script"
freeze
sim_picture first 1
convert "$WORK/first.png" -scale 200% "$WORK/doubled.png"

# doubled_at X Y: the shot shows the runner's first picture doubled from (X, Y) on:
# its lower half, and the status strip's upper half (enemies come into the upper
# half of the playfield). One comparison each: ImageMagick is slow to start.
doubled_at() {
  local differ
  differ=$(compare -metric AE "$SHOT[1280x480+$1+$(($2 + 480))]" \
    "$WORK/doubled.png[1280x480+0+480]" null: 2>&1) || true
  [ "$differ" = 0 ] || why "$differ pixels of the doubled lower half differ" || return
  differ=$(compare -metric AE "$SHOT[280x480+$(($1 + 1000))+$2]" \
    "$WORK/doubled.png[280x480+1000+0]" null: 2>&1) || true
  [ "$differ" = 0 ] || why "$differ pixels of the doubled status strip differ"
}
# black_around X Y W H: whether the shot is black outside the region.
black_around() {
  [ "$(convert "$SHOT" -alpha off -fill black -draw "rectangle $1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))" \
    -format '%[max]' info:)" = 0 ]
}
windowed() {
  shot
  [ "$(size_of "$SHOT")" = "1280 960" ] || why "the window is $(size_of "$SHOT"), not 1280 960" ||
    return
  doubled_at 0 0
}
full_screen() {
  shot
  [ "$(size_of "$SHOT")" = "1600 1200" ] || why "the window is $(size_of "$SHOT"), not the screen" ||
    return
  black_around 160 120 1280 960 || why "not black around the picture" || return
  doubled_at 160 120
}

step_until 30 windowed || fail "$WHY"
xdotool key F11
step_until 30 full_screen || fail "after F11: $WHY"
xdotool key alt+Return
step_until 30 windowed || fail "after Alt+Enter: $WHY"
xdotool key alt+KP_Enter
step_until 30 full_screen || fail "after Alt+Enter on the numeric pad: $WHY"
xdotool key F11
step_until 30 windowed || fail "after F11 again: $WHY"
! grep -E "F11|Return|KPEnter" "$WORK/game.script" || fail "the switching keys reached the game"
echo "scale 2: the picture doubled pixel for pixel; F11 and Alt+Enter switch to the full screen" \
  "(doubled, centred on black) and back, and the game never sees them"
