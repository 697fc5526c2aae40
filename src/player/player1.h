#pragma once
// Player 1's plane: green, steered by the polled keyboard.
#include <cstdint>

#include "engine/sprite.h"
#include "player/player_fields.h"

class Tplayer1 : public TImageSprite, public TPlayerFields {
 public:
  explicit Tplayer1(TSpriteEngine* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;
};
