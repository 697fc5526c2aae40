#include "player/player1.h"

#include "game/form1.h"
#include "game/playfield.h"
#include "player/player_rules.h"

Tplayer1::Tplayer1(TSpriteEngine* AParent) : TImageSprite(AParent) {
  Image = Form1->DXImageList.Items.ImageAt(0);
  Width = Image->Width();
  Height = Image->Height();
  X = 100;
  Y = kPlayfieldHeight - Height;
  PixelExact = true;
}

void Tplayer1::Contact(TSprite* Other) { PlayerContact(*this, *this, Other); }

void Tplayer1::Act(std::int32_t) {
  const TDXInputStates& states = Form1->DXInput.InputStates;
  PlayerAct(*this, *this,
            {states.Has(TDXInputState::Up), states.Has(TDXInputState::Down),
             states.Has(TDXInputState::Right), states.Has(TDXInputState::Left),
             states.Has(TDXInputState::Button2)},
            {RGB(0, 128, 0), 10});
}
