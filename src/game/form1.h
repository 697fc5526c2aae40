#pragma once
// The main window: it owns every component of the game, creates the two
// players and runs one frame of the game per tick of its timer.
#include <cstdint>

#include "engine/application.h"
#include "engine/dx_components.h"
#include "engine/dx_draw.h"
#include "engine/dx_input.h"
#include "engine/dx_timer.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;

  TDXDraw DXDraw;
  TDXImageList DXImageList;
  TDXInput DXInput;
  TDXSpriteEngine DXSpriteEngine;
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
  void DXTimerTimer(TDXTimer& Sender, std::int32_t LagCount);

  std::int32_t NextEnemy() const { return NextEnemy_; }
  std::int32_t NextPickup() const { return NextPickup_; }
  std::int32_t Ticks() const { return Ticks_; }

  void Show() override;
  void Destroy() override;
  void KeyDown(std::uint16_t key) override { FormKeyDown(key); }
  void KeyUp(std::uint16_t key) override { FormKeyUp(key); }
  void Resize(int width, int height) override { DXDraw.Resize(width, height); }
  void Paint() override { DXDraw.Paint(); }

 private:
  std::int32_t NextEnemy_ = 0;
  std::int32_t NextPickup_ = 0;
  std::int32_t Ticks_ = 0;
};

// The one main window, set as it is created.
extern TForm1* Form1;
