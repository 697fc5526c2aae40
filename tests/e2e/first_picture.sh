# The real game in a real window: its first picture, then closing the window.
source "$(dirname "$0")/lib.sh" "$@"

start_x
show_first_picture
close_game 2
echo "first picture shown; closed with status 0"
