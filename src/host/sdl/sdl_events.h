#pragma once
#include <SDL.h>

#include "host/host.h"

// The game's view of an SDL event; false for events the game has no use for.
bool TranslateEvent(const SDL_Event& sdl, THostEvent& event);
