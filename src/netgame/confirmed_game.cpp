/*
 * Each confirmed frame steps the second game, draws it onto its own picture, then records that
 * frame's input.
 */
#include "netgame/confirmed_game.h"

#include "sprites/playfield.h"

TConfirmedGame::TConfirmedGame(TSessionRecording recording)
    : picture_(kWindowWidth, kWindowHeight),
      recorder_(game_.Game, recording.Script, recording.Trace) {}

void TConfirmedGame::Play(const TFrameInput& input) {
  game_.Game.Step(input);
  game_.Game.Draw(picture_);
  recorder_.FrameCall({true, input});
}
