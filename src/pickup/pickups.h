#pragma once
// The four pickups. They only fall; what they give, and their removal when
// collected, belong to the player who flies into them.
#include <cstdint>

#include "sprites/game_sprites.h"

// Ammunition, scaled by the collecting player's weapon.
class TTavaraAmmus : public TImageSprite {
 public:
  explicit TTavaraAmmus(TGameSprites* AParent);
  void Act(std::int32_t step) override;
  std::int32_t Amount() const { return amount_; }

 private:
  // Fixed for the class, so nothing to save with the sprite.
  const std::int32_t amount_ = 15;
};

// The next weapon.
class TTavaraAse : public TImageSprite {
 public:
  explicit TTavaraAse(TGameSprites* AParent);
  void Act(std::int32_t step) override;
};

// Energy.
class TTavaraEnergia : public TImageSprite {
 public:
  explicit TTavaraEnergia(TGameSprites* AParent);
  void Act(std::int32_t step) override;
  std::int32_t Amount() const { return amount_; }

 private:
  const std::int32_t amount_ = 20;
};

// The next weapon level: a faster fire rate.
class TTavaraAsetaso : public TImageSprite {
 public:
  explicit TTavaraAsetaso(TGameSprites* AParent);
  void Act(std::int32_t step) override;
};
