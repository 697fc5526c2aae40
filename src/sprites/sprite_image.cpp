/*
 * Finds a picture by name in the sprite's game and sizes the sprite to it.
 */
#include "sprites/sprite_image.h"

#include "sprites/game_sprites.h"

void TakeImage(TImageSprite& sprite, std::string_view name) {
  sprite.Image = GameOf(sprite).Pictures.FindImage(name);
  sprite.Width = sprite.Image->Width();
  sprite.Height = sprite.Image->Height();
}
