# The Windows game's first picture under Wine is the Linux game's first
# picture, pixel for pixel, in a 640 x 480 client area under the same caption.
#   same_picture.sh TWINFIRE_EXE TWINFIRE_SIM NATIVE_TWINFIRE
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
NATIVE_TWINFIRE=$3

# first_shot COMMAND...: the picture the game shows first, in $SHOT; then
# closes the game.
first_shot() {
  GAME_COMMAND=("$@")
  show_first_picture
  close_game 10
}

start_x
first_shot "$NATIVE_TWINFIRE"
linux=$SHOT
first_shot "$E2E_DIR/../../scripts/wine-run" "$TWINFIRE"
differ=$(differing "$SHOT" 0 0 "$linux" 0 0 640 480)
[ "$differ" = 0 ] || fail "$differ pixels of the Windows game's first picture differ from Linux's"
echo "the first picture under Wine is the Linux window's, pixel for pixel"
