/*
 * Loads the pictures, marks them prepared, then creates both players.
 */
#include "game/standalone_game.h"

#include "sprites/catalogue.h"

TStandaloneGame::TStandaloneGame() {
  LoadCatalogue(Pictures);
  Pictures.SetPrepared(true);
  Game.CreatePlayers();
}
