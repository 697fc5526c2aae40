// The enemies come before the players: this must not build.
#include "player/projectiles.h"
