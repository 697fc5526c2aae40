#pragma once
// A class reference: creates a sprite of one class from its Parent alone, as
// the level's timetable rows do.
#include "sprites/game_engine.h"

using TSpriteClass = TSprite* (*)(TGameEngine* Parent);

template <class T>
constexpr TSpriteClass ClassOf = [](TGameEngine* Parent) -> TSprite* { return new T(Parent); };
