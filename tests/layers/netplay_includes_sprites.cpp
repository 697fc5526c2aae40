// Nor the game's sprites: this must not build.
#include "sprites/game_sprites.h"
