# --scale N asks for a window N times larger; where that does not fit the display,
# the window is the largest whole number of times larger that does, and one line
# on standard error says so. What fits is opened as asked, without a word.
source "$(dirname "$0")/lib.sh" "$@"

# screen, scale asked for, the window's size, whether a line says so
cases=(
  "1024x768 8 640x480 yes"
  "1600x1200 8 1280x960 yes"
  "1600x1200 2 1280x960 no"
)
for case in "${cases[@]}"; do
  read -r screen scale window said <<<"$case"
  start_x "$screen"
  start_game --scale "$scale"
  size=$(xwininfo -id "$WID" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$size" = "$window" ] || fail "--scale $scale on $screen: a $size window, not $window"
  /usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"
  wait_exit 2
  [ "$EXIT_STATUS" = 0 ] || fail "--scale $scale on $screen: status $EXIT_STATUS"
  lines=$(wc -l <"$WORK/game.err")
  if [ "$said" = yes ]; then
    [ "$lines" = 1 ] && grep -q "$scale times" "$WORK/game.err" ||
      fail "--scale $scale on $screen: not one line about the scale: $(cat "$WORK/game.err")"
  else
    [ "$lines" = 0 ] || fail "--scale $scale on $screen: $(cat "$WORK/game.err")"
  fi
  echo "--scale $scale on $screen: a $size window; $(cat "$WORK/game.err")"
done
