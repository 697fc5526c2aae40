#pragma once
// A host without a display: a 640 x 480 client area that is always in front,
// keys pressed and released by the caller, a clock the caller sets, and a
// "present" that copies the back surface once. Tests, benchmarks and the
// runner play the game through it.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <string>

#include "host/host.h"

class THeadlessHost : public THost {
 public:
  explicit THeadlessHost(std::ostream& errors);

  void ShowWindow() override {}
  void SetCaption(const std::string& caption) override { Caption = caption; }
  int ClientWidth() override { return 640; }
  int ClientHeight() override { return 480; }
  bool NextEvent(THostEvent& event) override;
  void CreateDrawing() override {}
  void ReleaseDrawing() override {}
  void MakeBackSurface(TSurface& back, int width, int height) override {
    back.Resize(width, height);
  }
  TSurfaceState CheckSurface() override;
  void Present(const TSurface& back) override;
  void ShowError(const std::string& message) override;
  std::uint32_t Milliseconds() override { return Clock; }
  void ReadKeyboard(std::bitset<256>& down) override;
  bool IsForeground() override { return Foreground; }

  // Queues an event for NextEvent.
  void Post(const THostEvent& event);
  // Presses (KeyDown) or releases (KeyUp) the key at `position` (any number that tells
  // the keyboard's keys apart) whose virtual-key code is `code` on a US keyboard, as the
  // window would: its held state changes for ReadKeyboard, a press of a key already
  // held is a repeat, and the event has Shift where a Shift key (0x10) is held. Two keys of one
  // code (Return and the numeric pad's Enter) are two positions: the code stays down until both are
  // up.
  void PostKey(THostEvent::EKind kind, std::uint16_t code, int position);
  bool Held(int position) const { return held_.contains(position); }

  std::uint32_t Clock = 0;
  std::string Caption;
  bool Foreground = true;
  // While set, the surfaces are lost and cannot be restored.
  bool SurfaceLost = false;
  // What the last Present showed.
  const TSurface& Shown() const { return shown_; }
  int Presents() const { return presents_; }
  int Errors() const { return errors_; }

 private:
  std::ostream& errors_out_;
  std::deque<THostEvent> events_;
  std::map<int, std::uint16_t> held_;  // position -> code
  TSurface shown_{0, 0};
  int presents_ = 0;
  int errors_ = 0;
};
