#pragma once
// The game's window on SDL2. Where the display really shows pictures on its vertical
// blank, frames go through an SDL renderer whose presents wait for it, which paces the
// game. Elsewhere (software GL, a virtual display) they are drawn in software straight
// on the window's own surface, which SDL copies to the display: far less CPU than a
// renderer there. Where that surface does not have the back surface's size and pixel
// format, they are drawn in memory of our own and copied over. That path never waits
// for the display, so the native loop paces itself to its refresh rate through Wait.
#include <SDL.h>

#include <chrono>
#include <stdexcept>

#include "host/host.h"
#include "host/sdl/sdl_keyboard.h"

// How pictures reach the display: on its vertical blank, on the window's surface at the
// host's own pace, or whichever the display is found to do (see ChoosePresentation).
enum class EPresentation { Auto, Vsync, Paced };

class TSdlHost : public THost {
 public:
  // Opens the (hidden) window; throws std::runtime_error when there is no display.
  TSdlHost(const char* caption, int left, int top, int width, int height,
           EPresentation presentation);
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
  // next refresh (on the vertical blank, the presents do that); otherwise sleeps until
  // an event comes.
  void Wait(bool frames_running);
  // Whether pictures go to the display on its vertical blank now.
  bool PresentsOnVsync() const { return renderer_ != nullptr; }

 private:
  using Clock = std::chrono::steady_clock;

  void MeasureRefresh();
  // Decides, for the display the window is on now, whether pictures go through a renderer
  // on the vertical blank or on the window's surface at the host's own pace.
  void ChoosePresentation();
  bool MakeRenderer();
  void DropRenderer();
  void PresentOnVsync(const TSurface& back);
  // Shows the last picture given to the renderer, black around it.
  void ShowTexture();
  // The window's surface, with the back surface put on its pixels if they changed.
  SDL_Surface* WindowSurface();
  void PlaceBackSurface(SDL_Surface* target);
  // Copies a back surface that is not on the window's pixels to them.
  static void Copy(const TSurface& back, SDL_Surface* target);

  TSdlKeyboard keyboard_;
  const EPresentation presentation_;
  SDL_Window* window_ = nullptr;
  // Only while presents wait for the vertical blank; the texture has the back surface's size.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Clock::time_point last_present_{};
  // The display the window is on and its refresh rate as reported (0: unknown), now and
  // when the presentation was last chosen.
  int display_ = -1, refresh_hz_ = 0;
  int chosen_display_ = -1, chosen_hz_ = 0;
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
