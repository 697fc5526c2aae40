#pragma once
// A sprite class's own values, described once, as a table of named fields: saving and
// restoring a game, the state hash and the trace are all made from it, so a new class
// names its values in one place and nowhere else.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sprite.h"

struct TSpriteField {
  const char* Name;  // as the trace names it
  std::function<std::int32_t(const TSprite&)> Get;
  // Empty for a value fixed for the class: shown in the trace, never saved.
  std::function<void(TSprite&, std::int32_t)> Set;
};

using TSpriteFields = std::vector<TSpriteField>;

// A value the sprite keeps: a member of class T or of one of its bases.
template <class T, class TOwner>
TSpriteField Field(const char* name, std::int32_t TOwner::*member) {
  std::int32_t T::*const kept = member;
  return {name, [kept](const TSprite& sprite) { return static_cast<const T&>(sprite).*kept; },
          [kept](TSprite& sprite, std::int32_t value) { static_cast<T&>(sprite).*kept = value; }};
}

// A value fixed for the class, read through its getter.
template <class T>
TSpriteField Fixed(const char* name, std::int32_t (T::*getter)() const) {
  return {name,
          [getter](const TSprite& sprite) { return (static_cast<const T&>(sprite).*getter)(); },
          nullptr};
}
