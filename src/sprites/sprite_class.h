#pragma once
// A class reference: creates a sprite of one class from its Parent alone, as
// the level's timetable rows do.
#include "sprites/game_sprites.h"

using TSpriteClass = TSprite* (*)(TGameSprites* Parent);

template <class T>
constexpr TSpriteClass ClassOf = [](TGameSprites* Parent) -> TSprite* { return new T(Parent); };
