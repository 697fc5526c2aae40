#pragma once
// The game's window on SDL2. Frames are drawn in software straight on the
// window's own surface, which SDL copies to the display (no GPU path: it costs
// far more CPU here); where that surface does not have the back surface's size
// and pixel format, they are drawn in memory of our own and copied over. That
// path never waits for the display, so the native loop paces itself to its
// refresh rate through Wait.
#include <SDL.h>

#include <chrono>
#include <stdexcept>

#include "host/host.h"

class TSdlHost : public THost {
 public:
  // Opens the (hidden) window; throws std::runtime_error when there is no display.
  TSdlHost(const char* caption, int left, int top, int width, int height);
  ~TSdlHost() override;
  TSdlHost(const TSdlHost&) = delete;
  TSdlHost& operator=(const TSdlHost&) = delete;

  void ShowWindow() override;
  int ClientWidth() override;
  int ClientHeight() override;
  bool NextEvent(THostEvent& event) override;
  void CreateDrawing() override;
  void ReleaseDrawing() override;
  void MakeBackSurface(TSurface& back, int width, int height) override;
  TSurfaceState CheckSurface() override;
  void Present(const TSurface& back) override;
  void ShowError(const std::string& message) override;
  std::uint32_t Milliseconds() override { return SDL_GetTicks(); }
  void ReadKeyboard(std::bitset<256>& down) override;
  bool IsForeground() override;

  SDL_Window* Window() const { return window_; }

  // Between two steps of the native loop: while frames run, sleeps until the display's
  // next refresh; otherwise sleeps until an event comes.
  void Wait(bool frames_running);

 private:
  using Clock = std::chrono::steady_clock;

  void MeasureRefresh();
  // The window's surface, with the back surface put on its pixels if they changed.
  SDL_Surface* WindowSurface();
  void PlaceBackSurface(SDL_Surface* target);
  // Copies a back surface that is not on the window's pixels to them.
  static void Copy(const TSurface& back, SDL_Surface* target);

  SDL_Window* window_ = nullptr;
  bool drawing_ = false;
  bool surface_lost_ = false;
  Clock::duration period_{};
  Clock::time_point next_refresh_{};
  // The back surface MakeBackSurface was given, the size asked for, and whether it is
  // on the window's pixels now.
  TSurface* back_ = nullptr;
  int back_width_ = 0, back_height_ = 0;
  bool back_on_window_ = false;
};
