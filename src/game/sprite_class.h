#pragma once
// A class reference: creates a sprite of one class from its Parent alone, as
// the level's timetable rows do.
#include "engine/sprite.h"

using TSpriteClass = TSprite* (*)(TSpriteEngine* Parent);

template <class T>
constexpr TSpriteClass ClassOf = [](TSpriteEngine* Parent) -> TSprite* { return new T(Parent); };
