#pragma once
// How the SDL host's pictures reach the display. Where the display really shows pictures
// on its vertical blank, frames go through an SDL renderer whose presents wait for it,
// which paces the game. Elsewhere (software GL, a virtual display) they are drawn in
// software straight on the window's own surface, which SDL copies to the display: far
// less CPU than a renderer there. Where that surface does not have the back surface's
// size and pixel format, they are drawn in memory of our own and copied over. A scaled or
// full-screen picture is enlarged on the way, sharp, black around it.
#include <SDL.h>

#include <chrono>

#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_scale.h"

class TSdlWindow;

class TSdlPresentation {
 public:
  using Clock = std::chrono::steady_clock;

  // Makes the renderer where it may be wanted, while the window is still hidden: SDL
  // may have to make the window anew for one.
  TSdlPresentation(TSdlWindow& window, EPresentation presentation);
  ~TSdlPresentation();
  TSdlPresentation(const TSdlPresentation&) = delete;
  TSdlPresentation& operator=(const TSdlPresentation&) = delete;

  // An SDL event the window took from the queue: a change of display or of size may
  // call for another presentation, a reset renderer for a new texture.
  void Watch(const SDL_Event& sdl);

  void CreateDrawing();
  void ReleaseDrawing();
  void MakeBackSurface(TSurface& back, int width, int height);
  TSurfaceState CheckSurface();
  void Present(const TSurface& back);

  bool OnVsync() const { return renderer_ != nullptr; }
  Clock::time_point LastVsyncPresent() const { return last_present_; }

 private:
  // Decides, for the display the window is on now, whether pictures go through a renderer
  // on the vertical blank or on the window's surface at the host's own pace.
  void Choose();
  bool MakeRenderer();
  void DropRenderer();
  void PresentOnVsync(const TSurface& back);
  // Shows the last picture given to the renderer, black around it.
  void ShowTexture(const TSurface* back);
  // Where the picture goes on a target of this size.
  TPlacement Placement(int width, int height, const TSurface& back) const;
  // The window's surface, with the back surface put on its pixels if they changed.
  SDL_Surface* WindowSurface();
  void PlaceBackSurface(SDL_Surface* target);

  TSdlWindow& window_;
  const EPresentation presentation_;
  SDL_Surface* scaled_ = nullptr;  // the enlarged picture, for windows that cannot take it
  // Only while presents wait for the vertical blank; the texture has the back surface's size.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Clock::time_point last_present_{};
  // The display and its refresh rate when the presentation was last chosen.
  int chosen_display_ = -1, chosen_hz_ = 0;
  bool drawing_ = false;
  bool surface_lost_ = false;
  // The back surface MakeBackSurface was given, the size asked for, and whether it is
  // on the window's pixels now.
  TSurface* back_ = nullptr;
  int back_width_ = 0, back_height_ = 0;
  bool back_on_window_ = false;
};
