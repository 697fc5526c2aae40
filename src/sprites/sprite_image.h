#pragma once
#include <string_view>

#include "engine/sprite.h"

// Gives the sprite its game's picture of that name (case ignored) and
// the picture's size. Throws EImageNotFound when the catalogue has no such name.
void TakeImage(TImageSprite& sprite, std::string_view name);
