#include "game/form1.h"

#include "engine/wrap.h"
#include "game/level.h"
#include "input/key_assigns.h"
#include "player/player1.h"
#include "player/player2.h"
#include "sprites/catalogue.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TApplication& application)
    : TForm(application),
      DXDraw(application.Host()),
      DXImageList(DXDraw),
      DXInput(application.Host()),
      DXSpriteEngine(DXDraw),
      DXTimer(application) {
  // Set before anything runs, as sprites reach the window through it.
  Form1 = this;

  // The stored settings of the components, in their order of creation.
  DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
  LoadCatalogue(DXImageList.Items);
  DXInput.Keyboard.Assigns = KeyboardAssigns;
  DXInput.Poll();
  DXTimer.ActiveOnly = true;
  DXTimer.SetEnabled(true);
  DXTimer.Interval = 0;
  DXTimer.OnTimer = [this](TDXTimer& sender, std::int32_t lag) { DXTimerTimer(sender, lag); };

  DXTimer.Loaded();
  FormCreate();
}

TForm1::~TForm1() {
  DXDraw.Finalize();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Show() {
  Application.Host().ShowWindow();
  DXDraw.Initialize();
}

void TForm1::Destroy() { DXDraw.Finalize(); }

void TForm1::FormCreate() {
  new Tplayer1(&DXSpriteEngine.Engine);
  new Tplayer2(&DXSpriteEngine.Engine);
}

void TForm1::DXDrawInitialize() { DXTimer.SetEnabled(true); }

void TForm1::DXDrawFinalize() { DXTimer.SetEnabled(false); }

void TForm1::DXTimerTimer(TDXTimer&, std::int32_t) {
  // LagCount is ignored: every frame is one step, however long the gap was.
  if (!DXDraw.Ready()) return;
  // Before anything acts, so that newcomers act in the frame they enter.
  SpawnPass(EnemySchedule, NextEnemy_, Ticks_, DXSpriteEngine.Engine);
  SpawnPass(PickupSchedule, NextPickup_, Ticks_, DXSpriteEngine.Engine);
  DXDraw.Surface()->Fill(0);
  DXInput.Poll();
  DXSpriteEngine.Engine.MoveAll(1);
  DXSpriteEngine.Engine.Sweep();
  DXSpriteEngine.Engine.DrawAll();
  DXDraw.Flip();
  Ticks_ = WrapAdd(Ticks_, 1);
}
