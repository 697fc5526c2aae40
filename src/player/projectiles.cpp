#include "player/projectiles.h"

#include "game/form1.h"

TAmmusRaketti::TAmmusRaketti(TSpriteEngine* AParent) : TImageSprite(AParent) {
  Image = Form1->DXImageList.Items.FindImage("raketti");
  Width = Image->Width();
  Height = Image->Height();
}

void TAmmusRaketti::Act(std::int32_t) {
  Y = Y - 20;
  if (Y + Height < 0) Kill();
}

TAmmusKonsu::TAmmusKonsu(TSpriteEngine* AParent) : TImageSprite(AParent) {
  Image = Form1->DXImageList.Items.FindImage("konsu");
  Width = Image->Width();
  Height = Image->Height();
}

void TAmmusKonsu::Act(std::int32_t) {
  Y = Y - 25;
  if (Y + Height < 0) Kill();
  // Also right after its own Kill: the scan then returns at once.
  CheckContacts();
}
