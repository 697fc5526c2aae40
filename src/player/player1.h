#pragma once
// Player 1's plane: green, steered by the polled keyboard.
#include <cstdint>

#include "player/player_fields.h"
#include "sprites/game_sprites.h"

class Tplayer1 : public TImageSprite, public TPlayerFields {
 public:
  explicit Tplayer1(TGameSprites* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;
};
