#pragma once
// Every class of the game's sprites, by its C++ type: its name as the game names
// it, and its class reference, which a restored game makes its sprites with.
#include <string>
#include <typeinfo>

#include "sprites/sprite_class.h"

struct TSpriteClassEntry {
  const std::type_info& Type;
  const char* Name;
  TSpriteClass Make;
};

// Null for a class that is not the game's (a test's own).
const TSpriteClassEntry* FindSpriteClass(const std::type_info& type);

// The sprite's class name as the game names it (Tplayer1, TEnemyF16, ...); a sprite
// of another class goes by the compiler's name for it.
std::string ClassName(const TSprite& sprite);
