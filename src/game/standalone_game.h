#pragma once
// A new game with pictures of its own, for whoever plays one without a window: the
// game both netplay machines agree on, a build's fingerprint, the replay viewer.
#include "engine/picture.h"
#include "game/game.h"

class TStandaloneGame {
 public:
  // The catalogue ready to draw, and the two planes at their starting places.
  TStandaloneGame();

  TPictureCollection Pictures;
  TGame Game{Pictures};
};
