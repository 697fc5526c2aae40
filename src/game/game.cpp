/*
 * Holds the sprite engine and the level's counters. Step runs both schedules' spawn passes, hands
 * the frame input to every sprite, sweeps the killed ones and advances Ticks_. Draw clears the
 * surface, prints the texts the sprites queued during the last step and then draws the sprites.
 * Save and Restore pair the engine's records with each sprite's own fields by list index, after
 * the engine's own pass.
 */
#include "game/game.h"

#include "engine/canvas.h"
#include "engine/status_font.h"
#include "engine/wrap.h"
#include "game/level.h"
#include "game/sprite_classes.h"
#include "player/player1.h"
#include "player/player2.h"

TGame::TGame(const TPictureCollection& pictures) : SpriteEngine(pictures) {}

void TGame::CreatePlayers() {
  new Tplayer1(&SpriteEngine);
  new Tplayer2(&SpriteEngine);
}

void TGame::Step(const TFrameInput& input) {
  // Before anything acts, so that newcomers act in the frame they enter.
  SpawnPass(EnemySchedule, NextEnemy_, Ticks_, SpriteEngine);
  SpawnPass(PickupSchedule, NextPickup_, Ticks_, SpriteEngine);
  SpriteEngine.Controls = input;
  // Cleared before the sprites act, so Printed holds only this step's texts when Draw reads it.
  SpriteEngine.Printed.clear();
  SpriteEngine.MoveAll(1);
  SpriteEngine.Sweep();
  // WrapAdd makes 2147483647 + 1 give -2147483648 rather than overflow.
  Ticks_ = WrapAdd(Ticks_, 1);
}

void TGame::Draw(TSurface& surface) {
  surface.Fill(0);
  TSurface* target = &surface;
  TCanvas canvas(target);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Size = kStatusFontPoints;
  for (const TPrintedText& text : SpriteEngine.Printed) {
    canvas.Font.Color = text.Color;
    canvas.TextOut(text.X, text.Y, text.Text);
  }
  // The culling rectangle is the surface's as drawing on it began: a window resized since
  // keeps it, as it always has.
  if (SpriteEngine.Surface() != &surface) SpriteEngine.SetSurface(&surface);
  SpriteEngine.DrawAll();
}

void TGame::Save(TGameState& state) const {
  SpriteEngine.Save(state.Sprites);
  for (std::size_t i = 0; i < SpriteEngine.Count(); ++i)
    SaveOwnFields(*SpriteEngine[i], state.Sprites.Sprites[i]);
  state.NextEnemy = NextEnemy_;
  state.NextPickup = NextPickup_;
  state.Ticks = Ticks_;
}

void TGame::Restore(const TGameState& state) {
  SpriteEngine.Restore(state.Sprites, SpriteEngine.Pictures, [this](const std::type_info& type) {
    FindSpriteClass(type)->Make(&SpriteEngine);
  });
  for (std::size_t i = 0; i < SpriteEngine.Count(); ++i)
    LoadOwnFields(*SpriteEngine[i], state.Sprites.Sprites[i]);
  NextEnemy_ = state.NextEnemy;
  NextPickup_ = state.NextPickup;
  Ticks_ = state.Ticks;
}
