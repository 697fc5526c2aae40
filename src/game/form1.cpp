#include "game/form1.h"

#include "engine/wrap.h"
#include "game/level.h"
#include "game/sprite_classes.h"
#include "input/key_assigns.h"
#include "player/player1.h"
#include "player/player2.h"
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

void TForm1::FormCreate() {
  new Tplayer1(&SpriteEngine);
  new Tplayer2(&SpriteEngine);
}

void TForm1::DXDrawInitialize() { DXTimer.SetEnabled(true); }

void TForm1::DXDrawFinalize() { DXTimer.SetEnabled(false); }

void TForm1::DXTimerTimer(TDXTimer&, std::int32_t) {
  // LagCount is ignored: every frame is one step, however long the gap was.
  if (!DXDraw.Ready()) return;
  Frame(KeyboardControls());
}

TFrameInput TForm1::KeyboardControls() {
  DXInput.Poll();
  const TDXInputStates& states = DXInput.InputStates;
  return {{states.Has(TDXInputState::Up), states.Has(TDXInputState::Down),
           states.Has(TDXInputState::Left), states.Has(TDXInputState::Right),
           states.Has(TDXInputState::Button2)},
          {Nylos2.Text == "1", Nalas2.Text == "1", Nvasen2.Text == "1", Noikea2.Text == "1",
           Nammu2.Text == "1"}};
}

void TForm1::Frame(const TFrameInput& input) {
  input_listeners_.Call(input);
  Play(input, true);
}

void TForm1::AddInputListener(const void* owner, std::function<void(const TFrameInput&)> listener) {
  input_listeners_.Add(owner, std::move(listener));
}

void TForm1::RemoveInputListener(const void* owner) { input_listeners_.Remove(owner); }

void TForm1::Simulate(const TFrameInput& input) { Play(input, false); }

void TForm1::Play(const TFrameInput& input, bool drawn) {
  TSpriteEngine& engine = DXSpriteEngine.Engine;
  // Before anything acts, so that newcomers act in the frame they enter.
  SpawnPass(EnemySchedule, NextEnemy_, Ticks_, SpriteEngine);
  SpawnPass(PickupSchedule, NextPickup_, Ticks_, SpriteEngine);
  if (drawn) DXDraw.Surface()->Fill(0);
  SpriteEngine.Controls = input;
  SpriteEngine.Status = drawn ? &DXDraw.Canvas() : nullptr;
  engine.MoveAll(1);
  engine.Sweep();
  if (drawn) {
    engine.DrawAll();
    DXDraw.Flip();
  }
  Ticks_ = WrapAdd(Ticks_, 1);
}

void TForm1::Save(TGameState& state) const {
  SpriteEngine.Save(state.Sprites);
  state.NextEnemy = NextEnemy_;
  state.NextPickup = NextPickup_;
  state.Ticks = Ticks_;
}

void TForm1::Restore(const TGameState& state) {
  SpriteEngine.Restore(state.Sprites, DXImageList.Items, [this](const std::type_info& type) {
    FindSpriteClass(type)->Make(&SpriteEngine);
  });
  NextEnemy_ = state.NextEnemy;
  NextPickup_ = state.NextPickup;
  Ticks_ = state.Ticks;
}
