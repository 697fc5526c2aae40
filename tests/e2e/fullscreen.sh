# --fullscreen starts on the full screen where a window manager makes the window so,
# the picture enlarged by the largest whole factor that fits, centred on black.
# Without a window manager the window keeps its size: the picture is then drawn for
# that window, whole, not for a screen the window does not cover.
source "$(dirname "$0")/lib.sh" "$@"

# fitted_first_picture: whether the window (in $SHOT) shows the first picture whole,
# enlarged by the largest whole factor that fits the window and centred in it.
fitted_first_picture() {
  shot
  local width height scale
  read -r width height <<<"$(size_of "$SHOT")"
  scale=$((width / 640 < height / 480 ? width / 640 : height / 480))
  ((scale >= 1)) || why "the window is $width x $height, smaller than the picture" || return
  convert "$SHOT" -crop "$((640 * scale))x$((480 * scale))+$(((width - 640 * scale) / 2))+$(((height - 480 * scale) / 2))" \
    +repage -sample 640x480 "$WORK/fitted.png"
  first_picture "$WORK/fitted.png" || why "window $width x $height, scale $scale: $WHY"
}

# screen, window manager or not, the window size it leaves the game
cases=(
  "1280x1024 none 640 480"
  "1280x1024 openbox 1280 1024"
)
for case in "${cases[@]}"; do
  read -r screen wm width height <<<"$case"
  start_x "$screen"
  [ "$wm" = none ] || start_wm
  start_game --fullscreen
  freeze
  step_until 30 fitted_first_picture || fail "$screen, window manager $wm: $WHY"
  [ "$(size_of "$SHOT")" = "$width $height" ] ||
    fail "$screen, window manager $wm: the window is $(size_of "$SHOT"), not $width $height"
  thaw
  close_game 2
  echo "--fullscreen on $screen, window manager $wm: the whole picture in a $width x $height window"
done
