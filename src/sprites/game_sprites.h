#pragma once
// The sprites of one game: the engine layer's sprite engine, with what its sprites reach
// of their game through it: the pictures, the players' controls in this frame and the
// status text they print. Nothing else ties a sprite to its game, so any number
// of games can live side by side.
#include <string>
#include <vector>

#include "controls/plane_controls.h"
#include "engine/picture.h"
#include "engine/sprite.h"
#include "pixels/surface.h"

// A line of the status strip as a player prints it while it acts: drawn, in the order
// printed, on the frame's black field before the sprites.
struct TPrintedText {
  int X = 0, Y = 0;
  TColor Color = 0;
  std::string Text;
};

class TGameSprites : public TSpriteEngine {
 public:
  explicit TGameSprites(const TPictureCollection& pictures) : Pictures(pictures) {}

  const TPictureCollection& Pictures;
  // Set by the frame before any sprite acts.
  TFrameInput Controls;
  // What the players have printed in this frame; emptied as the frame begins.
  std::vector<TPrintedText> Printed;
};

// The game of a sprite of the game's own classes, which are all made in a TGameSprites.
inline TGameSprites& GameOf(const TSprite& sprite) {
  return static_cast<TGameSprites&>(*sprite.Engine);
}
