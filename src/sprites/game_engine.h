#pragma once
// The sprite engine of one game. Its sprites reach everything of their game that
// they use through it: the pictures, the players' controls in this frame and the
// canvas of the status text. Nothing else ties a sprite to its game, so any number
// of games can live side by side.
#include "engine/canvas.h"
#include "engine/picture.h"
#include "engine/sprite.h"
#include "input/plane_controls.h"

class TGameEngine : public TSpriteEngine {
 public:
  TGameEngine(const TPictureCollection& pictures, TCanvas& status)
      : Pictures(pictures), Status(&status) {}

  const TPictureCollection& Pictures;
  // Set by the frame before any sprite acts.
  TFrameInput Controls;
  // Where the players print their status; null in a frame that draws nothing.
  TCanvas* Status;
};

// The game of a sprite of the game's own classes, which are all made in a TGameEngine.
inline TGameEngine& GameOf(const TSprite& sprite) {
  return static_cast<TGameEngine&>(*sprite.Engine);
}
