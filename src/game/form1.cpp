/*
 * Sets up the main window's components in their creation order, ties the draw component's
 * initialize and finalize to switching the timer on and off, loads the catalogue and creates the
 * players. Each timer tick runs DXTimerTimer. It stores the surface's Ready state in last_call_
 * and takes the frame's input from the frame source, or else from the keyboard. It draws and flips
 * only when a frame was played on a ready surface.
 */
#include "game/form1.h"

#include <stdexcept>

#include "input/key_assigns.h"
#include "sprites/catalogue.h"

TForm1::TForm1(TApplication& application)
    : TForm(application),
      DXDraw(application.Host()),
      DXImageList(DXDraw),
      DXInput(application.Host()),
      DXTimer(application) {
  // The stored settings of the components, in their order of creation.
  DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
  LoadCatalogue(DXImageList.Items);
  DXInput.Keyboard.Assigns = KeyboardAssigns;
  DXInput.Poll();
  DXTimer.ActiveOnly = true;
  DXTimer.SetEnabled(true);
  DXTimer.OnTimer = [this](TDXTimer& sender, std::int32_t lag) { DXTimerTimer(sender, lag); };

  DXTimer.Loaded();
  FormCreate();
}

TForm1::~TForm1() { DXDraw.Finalize(); }

void TForm1::Show() {
  Application.Host().ShowWindow();
  DXDraw.Initialize();
}

void TForm1::Destroy() { DXDraw.Finalize(); }

void TForm1::FormCreate() { Game.CreatePlayers(); }

void TForm1::DXDrawInitialize() { DXTimer.SetEnabled(true); }

void TForm1::DXDrawFinalize() { DXTimer.SetEnabled(false); }

void TForm1::DXTimerTimer(TDXTimer&, std::int32_t) {
  // LagCount is ignored: every frame is one step, however long the gap was.
  last_call_ = {DXDraw.Ready(), std::nullopt};
  // PlayKeyboardFrame has already stored its input in last_call_.Played, so this assignment writes
  // the same value again. A source's result lands here only after PlayFrame returns.
  last_call_.Played =
      source_ ? source_->PlayFrame(Game, last_call_.Ready) : PlayKeyboardFrame(last_call_.Ready);
  if (!last_call_.Ready || !last_call_.Played) return;
  Game.Draw(*DXDraw.Surface());
  DXDraw.Flip();
}

std::optional<TFrameInput> TForm1::PlayKeyboardFrame(bool ready) {
  if (!ready) return std::nullopt;
  // Kept before the step, so that a frame that fails is still recorded as played.
  last_call_.Played = KeyboardControls();
  Game.Step(*last_call_.Played);
  return last_call_.Played;
}

TFrameInput TForm1::KeyboardControls() {
  DXInput.Poll();
  const TDXInputStates& states = DXInput.InputStates;
  return {{states.Has(TDXInputState::Up), states.Has(TDXInputState::Down),
           states.Has(TDXInputState::Left), states.Has(TDXInputState::Right),
           states.Has(TDXInputState::Button2)},
          {Nylos2, Nalas2, Nvasen2, Noikea2, Nammu2}};
}

void TForm1::SetFrameSource(TFrameSource* source) {
  // Setting the current source again, or null, is allowed; only a different source replacing an
  // active one throws.
  if (source && source_ && source != source_)
    throw std::logic_error("TForm1: a frame source already plays the frames");
  source_ = source;
}
