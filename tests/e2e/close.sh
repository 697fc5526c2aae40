# Closing the window, whichever way, ends the game with status 0 within two
# seconds and without a word on standard error.
source "$(dirname "$0")/lib.sh" "$@"

close_by_window_manager() { /usr/bin/python3 "$E2E_DIR/wm_close.py" "$WID"; }
# What the system sends at shutdown, and what SDL turns into a request to quit.
close_by_sigterm() { kill -TERM "$GAME"; }

ways=(close_by_window_manager)
# Windows has no SIGTERM: under Wine the signal ends the program outright.
[[ $TWINFIRE == *.exe ]] || ways+=(close_by_sigterm)

start_x
for way in "${ways[@]}"; do
  start_game
  "$way"
  ended_cleanly 2 "$way"
  echo "$way: status 0"
done
