#pragma once
// The game's window on SDL2. Where the display really shows pictures on its vertical
// blank, frames go through an SDL renderer whose presents wait for it, which paces the
// game. Elsewhere (software GL, a virtual display) they are drawn in software straight
// on the window's own surface, which SDL copies to the display: far less CPU than a
// renderer there. Where that surface does not have the back surface's size and pixel
// format, they are drawn in memory of our own and copied over. That path never waits
// for the display, so the native loop paces itself to its refresh rate through Wait.
// A scaled or full-screen picture is enlarged on the way, sharp, black around it.
#include <SDL.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "host/host.h"
#include "host/sdl/pad_keys.h"
#include "host/sdl/sdl_keyboard.h"
#include "host/sdl/sdl_pads.h"
#include "host/sdl/sdl_scale.h"
#include "host/sdl/sdl_toggle_keys.h"

// How pictures reach the display: on its vertical blank, on the window's surface at the
// host's own pace, or whichever the display is found to do (see ChoosePresentation).
enum class EPresentation { Auto, Vsync, Paced };

// What the player asked of the window; the defaults are the game as specified.
struct TSdlHostOptions {
  int Scale = 1;            // window pixels per pixel of the game's picture
  bool Fullscreen = false;  // starts on the full screen (Alt+Enter or F11 switch back)
  int Fps = 0;              // frames per second; 0: one per display refresh
  int PadPlayer = 1;        // the player the first gamepad plays
  TPadKeys PadKeys{};       // the keys a gamepad presses for each player; none: pads do nothing
  EPresentation Present = EPresentation::Auto;  // a driver whose presents mislead can force one
};

class TSdlHost : public THost {
 public:
  // Opens the (hidden) window for a client area of width x height; throws
  // std::runtime_error when there is no display.
  TSdlHost(const char* caption, int left, int top, int width, int height,
           TSdlHostOptions options = {});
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
  // next refresh (or frame, at a fixed rate; on the vertical blank, the presents wait);
  // otherwise sleeps until an event comes.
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
  void ShowTexture(const TSurface* back);
  void ToggleFullscreen();
  // The client size the game sees for a window of this size.
  int Logical(int window_size, int picture_size) const;
  // Where the picture goes on a target of this size.
  TPlacement Placement(int width, int height, const TSurface& back) const;
  // The window's surface, with the back surface put on its pixels if they changed.
  SDL_Surface* WindowSurface();
  void PlaceBackSurface(SDL_Surface* target);

  TSdlKeyboard keyboard_;
  TSdlHostOptions options_;
  const EPresentation presentation_;
  int width_, height_;  // the client area the game asked for
  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;
  std::optional<TSdlPads> pads_;
  TToggleKeys toggle_keys_;
  SDL_Surface* scaled_ = nullptr;  // the enlarged picture, for windows that cannot take it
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
