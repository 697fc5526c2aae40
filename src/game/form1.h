#pragma once
// The main window: it owns every component of the game, creates the two
// players and runs one frame of the game per tick of its timer.
#include <cstdint>
#include <functional>

#include "engine/application.h"
#include "engine/dx_components.h"
#include "engine/dx_draw.h"
#include "engine/dx_input.h"
#include "engine/dx_timer.h"
#include "engine/listeners.h"
#include "game/game_state.h"
#include "input/plane_controls.h"
#include "sprites/game_engine.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;

  TDXDraw DXDraw;
  TDXImageList DXImageList;
  TDXInput DXInput;
  TGameEngine SpriteEngine{DXImageList.Items, DXDraw.Canvas()};
  TDXSpriteEngine DXSpriteEngine{DXDraw, SpriteEngine};
  TDXTimer DXTimer;
  // Hidden; nothing reads or writes player 1's five.
  TEdit Nylos1, Nalas1, Nvasen1, Noikea1, Nammu1;
  // Hidden; player 2's key flags, "1" while the key is held.
  TEdit Nylos2, Nalas2, Noikea2, Nvasen2, Nammu2;

  void FormCreate();
  void FormKeyDown(std::uint16_t& Key);
  void FormKeyUp(std::uint16_t& Key);
  void DXDrawInitialize();
  void DXDrawFinalize();
  // A tick of the timer: once the surface is Ready, a frame with the keyboard's controls.
  void DXTimerTimer(TDXTimer& Sender, std::int32_t LagCount);

  // Player 1 by the polled keyboard, player 2 by the key flags.
  TFrameInput KeyboardControls();

  // The one door for a frame's input, whoever drives the frames: one frame of the game,
  // drawn and shown. `listener` hears of every frame's input just before it plays.
  void Frame(const TFrameInput& input);
  void AddInputListener(const void* owner, std::function<void(const TFrameInput&)> listener);
  void RemoveInputListener(const void* owner);
  // The same frame without a picture: the state changes exactly as in Frame, but nothing
  // is filled, drawn, printed or shown, and no listener hears of it.
  void Simulate(const TFrameInput& input);

  // The whole state of the game between two frames, and back, here or in another game.
  void Save(TGameState& state) const;
  void Restore(const TGameState& state);

  std::int32_t NextEnemy() const { return NextEnemy_; }
  std::int32_t NextPickup() const { return NextPickup_; }
  std::int32_t Ticks() const { return Ticks_; }

  void Show() override;
  void Destroy() override;
  void KeyDown(std::uint16_t key, bool) override { FormKeyDown(key); }
  void KeyUp(std::uint16_t key) override { FormKeyUp(key); }
  void Resize(int width, int height) override { DXDraw.Resize(width, height); }
  void Paint() override { DXDraw.Paint(); }

 private:
  void Play(const TFrameInput& input, bool drawn);

  std::int32_t NextEnemy_ = 0;
  std::int32_t NextPickup_ = 0;
  std::int32_t Ticks_ = 0;
  TListeners<const TFrameInput&> input_listeners_;
};
