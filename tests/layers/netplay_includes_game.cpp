// Nor the game itself: this must not build.
#include "game/game.h"
