# Closing the window, whichever way, ends the game with status 0 within two
# seconds and without a word on standard error.
source "$(dirname "$0")/lib.sh" "$@"

close_by_window_manager() { /usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"; }
# What the system sends at shutdown, and what SDL turns into a request to quit.
close_by_sigterm() { kill -TERM "$GAME"; }

start_x
for way in close_by_window_manager close_by_sigterm; do
  start_game
  "$way"
  ended_cleanly 2 "$way"
  echo "$way: status 0"
done
