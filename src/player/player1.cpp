/*
 * Builds player 1's plane from the first picture, at x 100 and resting on the playfield's bottom,
 * and hands contacts and each frame to the shared player rules.
 */
#include "player/player1.h"

#include "player/player_rules.h"
#include "sprites/playfield.h"

Tplayer1::Tplayer1(TGameSprites* AParent) : TImageSprite(AParent) {
  Image = AParent->Pictures.ImageAt(0);
  Width = Image->Width();
  Height = Image->Height();
  X = 100;
  Y = kPlayfieldHeight - Height;
  PixelExact = true;
}

void Tplayer1::Contact(TSprite* Other) { PlayerContact(*this, *this, Other); }

void Tplayer1::Act(std::int32_t) {
  // Green status rows at y 10, 25, 40 and 55.
  PlayerAct(*this, *this, GameOf(*this).Controls.Player1, {RGB(0, 128, 0), 10});
}
