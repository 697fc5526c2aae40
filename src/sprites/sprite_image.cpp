#include "sprites/sprite_image.h"

#include "game/form1.h"

void TakeImage(TImageSprite& sprite, std::string_view name) {
  sprite.Image = Form1->DXImageList.Items.FindImage(name);
  sprite.Width = sprite.Image->Width();
  sprite.Height = sprite.Image->Height();
}
