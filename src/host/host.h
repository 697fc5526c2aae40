#pragma once
// The one interface between the game's components and the platform: a window
// with its events, the presentation of the back surface, a clock, the
// keyboard and an error box. The SDL2 window and the headless runner each
// implement it; everything above is the same code.
#include <bitset>
#include <cstdint>
#include <string>

#include "pixels/surface.h"

struct THostEvent {
  enum class EKind { KeyDown, KeyUp, FocusGained, FocusLost, Resized, Exposed, Close };
  EKind Kind = EKind::Close;
  std::uint16_t Key = 0;      // virtual-key code under the current layout (0: none)
  bool Repeat = false;        // a key-down sent again while the key is held
  int Width = 0, Height = 0;  // Resized: the new client size
  bool Shift = false;         // a Shift key was held as the key went down or up
};

enum class TSurfaceState { Usable, Restored, Lost };

class THost {
 public:
  virtual ~THost() = default;

  virtual void ShowWindow() = 0;
  // The window's title, where the platform shows one.
  virtual void SetCaption(const std::string& caption) = 0;
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  // The next event waiting; false when there is none. Never waits.
  virtual bool NextEvent(THostEvent& event) = 0;

  // Makes the window ready to show pictures; throws std::runtime_error with the
  // platform's message when it cannot.
  virtual void CreateDrawing() = 0;
  virtual void ReleaseDrawing() = 0;
  // Gives the back surface its pixels for a client area of width x height: memory of
  // its own, or the window's own pixels where the host can show those without a copy
  // (then the host keeps the back surface on the window's pixels as long as they fit).
  virtual void MakeBackSurface(TSurface& back, int width, int height) = 0;
  // Whether pictures can be shown; a lost target is re-created here if it can be.
  virtual TSurfaceState CheckSurface() = 0;
  // Shows the back surface at the top left of the client area, 1:1. Never waits, but
  // where a host presents on the display's vertical blank: the wait for it is then the
  // pace of the frames; otherwise whoever drives the steps of the message loop sets it.
  virtual void Present(const TSurface& back) = 0;

  virtual void ShowError(const std::string& message) = 0;
  virtual std::uint32_t Milliseconds() = 0;

  // The keys down, read by position and named by their US-layout virtual-key codes.
  virtual void ReadKeyboard(std::bitset<256>& down) = 0;
  virtual bool IsForeground() = 0;
};
