#pragma once
// Player 2's plane: blue, steered by the window's key flags, drawn above everything.
#include <cstdint>

#include "player/player_fields.h"
#include "sprites/game_sprites.h"

class Tplayer2 : public TImageSprite, public TPlayerFields {
 public:
  explicit Tplayer2(TGameSprites* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;
};
