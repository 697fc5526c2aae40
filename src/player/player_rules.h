#pragma once
// What the two planes do alike. Each plane is its own class straight on
// TImageSprite; only their input, colour and text rows differ, so their Act
// is written once here for both. `plane` and `p` are the one plane seen as
// its sprite and as its values.
#include "controls/plane_controls.h"
#include "pixels/surface.h"
#include "player/player_fields.h"
#include "sprites/game_sprites.h"

// How a player's status text looks.
struct TPlayerText {
  TColor Color;
  int FirstRow;  // the four lines stand 15 pixels apart
};

// Five independent tests on what the plane touched; the classes are disjoint,
// so at most one applies. Neither sprite's killed state matters here.
void PlayerContact(TSprite& plane, TPlayerFields& p, TSprite* Other);

void PlayerAct(TSprite& plane, TPlayerFields& p, const TPlaneControls& held,
               const TPlayerText& look);
