#pragma once
// Every class of the game's sprites, by its C++ type: its name as the game names it, its
// class reference, which a restored game makes its sprites with, and the table of its own
// values. A sprite class of the game that is missing here cannot be saved or traced.
#include <string>
#include <typeinfo>

#include "engine/sprite_state.h"
#include "sprites/sprite_class.h"
#include "sprites/sprite_fields.h"

struct TSpriteClassEntry {
  const std::type_info& Type;
  const char* Name;
  TSpriteClass Make;
  TSpriteFields Fields;
};

// Null for a class that is not the game's (a test's own).
const TSpriteClassEntry* FindSpriteClass(const std::type_info& type);
// The entry of `sprite`'s class; throws std::logic_error naming a class that has none.
const TSpriteClassEntry& SpriteClassOf(const TSprite& sprite);

// The sprite's class name as the game names it (Tplayer1, TEnemyF16, ...); a sprite
// of another class goes by the compiler's name for it.
std::string ClassName(const TSprite& sprite);

// The sprite's own values into the record's Own, in table order, the rest zero; and back.
void SaveOwnFields(const TSprite& sprite, TSpriteRecord& record);
void LoadOwnFields(TSprite& sprite, const TSpriteRecord& record);
