#pragma once
#include <SDL.h>

#include "host/host.h"
#include "host/sdl/sdl_keyboard.h"

// The game's view of an SDL event; false for events the game has no use for. Key
// events go through `keyboard`, which pairs each release with its press.
bool TranslateEvent(const SDL_Event& sdl, TSdlKeyboard& keyboard, THostEvent& event);
