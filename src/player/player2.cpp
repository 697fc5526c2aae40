#include "player/player2.h"

#include "player/player_rules.h"
#include "sprites/playfield.h"

// Builds player 2's plane from the second picture, its right edge at x 400 on the playfield's
// bottom, at depth 2, with the same rules as player 1.
Tplayer2::Tplayer2(TGameSprites* AParent) : TImageSprite(AParent) {
  Image = AParent->Pictures.ImageAt(1);
  Width = Image->Width();
  Height = Image->Height();
  X = 400 - Width;
  Y = kPlayfieldHeight - Height;
  SetZ(2);
  PixelExact = true;
}

void Tplayer2::Contact(TSprite* Other) { PlayerContact(*this, *this, Other); }

void Tplayer2::Act(std::int32_t) {
  // Blue status rows at y 110, 125, 140 and 155, below player 1's.
  PlayerAct(*this, *this, GameOf(*this).Controls.Player2, {RGB(0, 0, 255), 110});
}
