#pragma once
// The SDL host's window and what comes through it: its events (the keyboard's, the
// pads', the switch to the full screen and back), its size as the game sees it, the
// display it is on and that display's refresh rate. Pictures are another part's job
// (sdl_presentation.h).
#include <SDL.h>

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_keyboard.h"
#include "host/sdl/sdl_pads.h"
#include "host/sdl/sdl_toggle_keys.h"

class TSdlWindow {
 public:
  // Starts SDL's video and opens the (hidden) window for a client area of the place's
  // size, enlarged as the options ask where that fits the display; throws
  // std::runtime_error when there is no display.
  TSdlWindow(const TWindowPlace& place, const TSdlHostOptions& options);
  ~TSdlWindow();
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  SDL_Window* Sdl() const { return window_; }
  void Show();

  int ClientWidth() const;
  int ClientHeight() const;
  // The next event for the game; false when there is none. Every SDL event taken from
  // the queue goes to `watch` first.
  bool NextEvent(THostEvent& event, const std::function<void(const SDL_Event&)>& watch);

  // Window pixels per picture pixel in the window (the full screen fits its own).
  int Scale() const { return scale_; }
  bool Fullscreen() const { return fullscreen_; }
  // The size the window has on the display now, where the platform can tell: where the
  // window manager did not do what SDL asked of it (none there to make a window the full
  // screen), SDL reports the size it asked for, not this one. False elsewhere. Asked of
  // the platform again only once the window has changed (a window event, a switch to or
  // from the full screen), not for every picture.
  bool ShownSize(int& width, int& height);

  // Reads which display the window is on and its refresh rate again.
  void MeasureRefresh();
  int Display() const { return display_; }
  int RefreshHz() const { return refresh_hz_; }  // as the display reports it; 0: unknown

  void ShowError(const std::string& message);
  void ReadKeyboard(std::bitset<256>& down);
  bool IsForeground() const;

 private:
  void ToggleFullscreen();
  // The client size the game sees for a window of this size.
  int Logical(int window_size, int picture_size) const;

  TSdlKeyboard keyboard_;
  int width_, height_;  // the client area the game asked for
  int scale_;
  bool fullscreen_;
  SDL_Window* window_ = nullptr;
  std::optional<TSdlPads> pads_;
  TToggleKeys toggle_keys_;
  int display_ = -1, refresh_hz_ = 0;
  // What ShownSize last found (none: the platform cannot tell), while `shown_known_`.
  std::optional<std::pair<int, int>> shown_;
  bool shown_known_ = false;
};
