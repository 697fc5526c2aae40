#pragma once
// The game as a value: the sprites of one game and the level's counters. A frame is a
// step with both planes' controls; the picture of the frame is drawn apart from it, by
// whoever shows one. Any number of games live side by side, and the state between two
// frames can be saved and restored here or in another game.
#include <cstdint>

#include "controls/plane_controls.h"
#include "engine/picture.h"
#include "game/game_state.h"
#include "pixels/surface.h"
#include "sprites/game_sprites.h"

class TGame {
 public:
  // An empty playfield; the pictures are the catalogue's, prepared, and outlive the game.
  explicit TGame(const TPictureCollection& pictures);
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // The two planes at their starting places, as a new game begins.
  void CreatePlayers();
  // One frame of the game: the newcomers the level's timetables have due, then every
  // sprite acts with `input`, then the killed ones go.
  void Step(const TFrameInput& input);
  // The picture of the last step: the black field, what the players printed in it, the
  // sprites in their draw order. The state does not change.
  void Draw(TSurface& surface);

  // The whole state between two frames, and back, here or in another game.
  void Save(TGameState& state) const;
  void Restore(const TGameState& state);

  std::int32_t NextEnemy() const { return NextEnemy_; }
  std::int32_t NextPickup() const { return NextPickup_; }
  std::int32_t Ticks() const { return Ticks_; }

  TGameSprites SpriteEngine;

 private:
  std::int32_t NextEnemy_ = 0;
  std::int32_t NextPickup_ = 0;
  std::int32_t Ticks_ = 0;
};
