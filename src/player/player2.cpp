#include "player/player2.h"

#include "game/form1.h"
#include "game/playfield.h"
#include "player/player_rules.h"

Tplayer2::Tplayer2(TSpriteEngine* AParent) : TImageSprite(AParent) {
  Image = Form1->DXImageList.Items.ImageAt(1);
  Width = Image->Width();
  Height = Image->Height();
  X = 400 - Width;
  Y = kPlayfieldHeight - Height;
  SetZ(2);
  PixelExact = true;
}

void Tplayer2::Contact(TSprite* Other) { PlayerContact(*this, *this, Other); }

void Tplayer2::Act(std::int32_t) {
  const TForm1& form = *Form1;
  PlayerAct(*this, *this,
            {form.Nylos2.Text == "1", form.Nalas2.Text == "1", form.Noikea2.Text == "1",
             form.Nvasen2.Text == "1", form.Nammu2.Text == "1"},
            {RGB(0, 0, 255), 110});
}
