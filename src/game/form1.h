#pragma once
// The main window: it owns every component and the game, creates the two players and
// runs one frame of the game per tick of its timer.
#include <cstdint>

#include "engine/application.h"
#include "engine/dx_components.h"
#include "engine/dx_draw.h"
#include "engine/dx_input.h"
#include "engine/dx_timer.h"
#include "game/frame_source.h"
#include "game/game.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;

  TDXDraw DXDraw;
  TDXImageList DXImageList;
  TDXInput DXInput;
  TGame Game{DXImageList.Items};
  TDXTimer DXTimer;
  // Hidden; nothing reads or writes player 1's five.
  TEdit Nylos1, Nalas1, Nvasen1, Noikea1, Nammu1;
  // Player 2's key flags: set while the key is held, as the window's key messages say.
  bool Nylos2 = false, Nalas2 = false, Noikea2 = false, Nvasen2 = false, Nammu2 = false;

  void FormCreate();
  void FormKeyDown(std::uint16_t& Key);
  void FormKeyUp(std::uint16_t& Key);
  void DXDrawInitialize();
  void DXDrawFinalize();
  // A tick of the timer: the frame of this call from the frame source, drawn and shown
  // once the surface is Ready.
  void DXTimerTimer(TDXTimer& Sender, std::int32_t LagCount);

  // Player 1 by the polled keyboard, player 2 by the key flags.
  TFrameInput KeyboardControls();

  // From now on `source` plays the frames (null: the keyboard again). One source at a
  // time: a second one while another plays is a logic error.
  void SetFrameSource(TFrameSource* source);
  // What the last frame call did; the recorder reads it after each call.
  const TFrameCall& LastCall() const { return last_call_; }

  void Show() override;
  void Destroy() override;
  void KeyDown(std::uint16_t key, bool) override { FormKeyDown(key); }
  void KeyUp(std::uint16_t key) override { FormKeyUp(key); }
  void Resize(int width, int height) override { DXDraw.Resize(width, height); }
  void Paint() override { DXDraw.Paint(); }

 private:
  // The keyboard's frame: only once the surface is Ready, as the game has always run.
  std::optional<TFrameInput> PlayKeyboardFrame(bool ready);

  TFrameSource* source_ = nullptr;
  TFrameCall last_call_;
};
