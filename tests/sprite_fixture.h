#pragma once
// Game sprites in an engine of their own, acting one call at a time; the main
// window is there only for its pictures.
#include <cstdint>
#include <vector>

#include "game_fixture.h"

class SpriteTest : public GameTest {
 protected:
  template <class T>
  T* Make(double x, double y) {
    auto* sprite = new T(&engine);
    sprite->X = x;
    sprite->Y = y;
    return sprite;
  }

  // One Act; the sprites it created, oldest first.
  std::vector<TSprite*> ActOnce(TSprite& sprite) {
    const std::size_t before = engine.Count();
    sprite.Act(1);
    std::vector<TSprite*> created;
    for (std::size_t i = before; i < engine.Count(); ++i) created.push_back(engine[i]);
    return created;
  }

  // Acts until the sprite has killed itself; the number of Acts that took, or 0
  // when it was still in play after `limit` of them.
  static int ActsUntilKilled(TSprite& sprite, int limit) {
    for (int act = 1; act <= limit; ++act) {
      sprite.Act(1);
      if (sprite.Killed()) return act;
    }
    return 0;
  }

  TGameSprites engine{form.DXImageList.Items};
};
