/*
 * Starts SDL's video and opens one resizable window, then turns SDL's event queue into the game's
 * events. NextEvent hands out queued pad events first, then polls SDL: each event goes to `watch`,
 * window events mark the cached shown size stale, switch keys are swallowed and flip the full
 * screen, and the rest feed the pads and are translated, with resize sizes turned into the game's
 * logical size. The constructor must succeed before any other call, and the destructor drops the
 * pads before the window and SDL itself.
 */
#include "host/sdl/sdl_window.h"

#include <iostream>
#include <stdexcept>
#include <tuple>

#include "host/sdl/sdl_events.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_platform.h"
#include "host/sdl/sdl_scale.h"

namespace {

// Joins what failed with SDL's last error text, for the exceptions thrown below.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Window pixels per picture pixel that fit the usable part of the display the window
// opens on (the first: the place's corner is on it); one line says so when that is fewer
// than asked.
int ScaleThatFits(int asked, int width, int height) {
  SDL_Rect usable{};
  // At scale 1 the display is not asked; if SDL cannot tell display 0's usable area, the asked
  // scale is kept unchecked.
  if (asked == 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
  // Asking 3 for a 320 x 240 place gives 960 x 720, taller than a usable height of 700, so a
  // smaller scale comes back and the line below is printed.
  const int scale = FittingScale(asked, width, height, usable.w, usable.h);
  if (scale != asked)
    std::cerr << "twinfire: a window " << asked << " times larger (" << width * asked << " x "
              << height * asked << ") does not fit the display (" << usable.w << " x " << usable.h
              << " usable): " << scale << " times instead\n";
  return scale;
}

}  // namespace

TSdlWindow::TSdlWindow(const TWindowPlace& place, const TSdlHostOptions& options)
    : width_(place.Width),
      height_(place.Height),
      scale_(options.Scale),
      fullscreen_(options.Fullscreen) {
  // The program's own main is the entry point on every platform (SDL_MAIN_HANDLED).
  SDL_SetMainReady();
  // Without this SDL draws even "software" windows through OpenGL, at several times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("cannot open a display"));
  // Checked only after SDL_Init, since the display's usable bounds need the video subsystem
  // running.
  scale_ = ScaleThatFits(scale_, width_, height_);
  // Created hidden, so the window appears only when Show is called.
  window_ = SDL_CreateWindow(
      place.Caption, place.Left, place.Top, width_ * scale_, height_ * scale_,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    // The error text is read before SDL_Quit, so it still holds the reason from SDL_CreateWindow.
    const std::string error = SdlError("cannot create the window");
    SDL_Quit();
    throw std::runtime_error(error);
  }
  // The pads are made only once SDL runs; held in an optional so the destructor can end them while
  // SDL still does.
  pads_.emplace(options.PadPlayer, options.PadKeys);
  // Needs the window: the refresh rate is that of the display the window is on.
  MeasureRefresh();
}

TSdlWindow::~TSdlWindow() {
  pads_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void TSdlWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

int TSdlWindow::ClientWidth() const {
  int width = 0;
  SDL_GetWindowSize(window_, &width, nullptr);
  // A window 960 wide at scale 3 gives 320; integer division makes one resized to 1000 wide give
  // 333.
  return Logical(width, width_);
}

int TSdlWindow::ClientHeight() const {
  int height = 0;
  SDL_GetWindowSize(window_, nullptr, &height);
  return Logical(height, height_);
}

int TSdlWindow::Logical(int window_size, int picture_size) const {
  // On the full screen the game keeps its own size and the picture is enlarged to fit.
  return fullscreen_ ? picture_size : window_size / scale_;
}

bool TSdlWindow::ShownSize(int& width, int& height) {
  // The platform is asked again only after a window event or a switch has cleared `shown_known_`.
  if (!shown_known_) {
    shown_.reset();
    if (int w = 0, h = 0; WindowSizeOnDisplay(window_, w, h)) shown_.emplace(w, h);
    shown_known_ = true;
  }
  if (!shown_) return false;
  std::tie(width, height) = *shown_;
  return true;
}

bool TSdlWindow::NextEvent(THostEvent& event, const std::function<void(const SDL_Event&)>& watch) {
  SDL_Event sdl;
  // Pad events queued by an earlier call go out before any new SDL event is taken.
  if (pads_->NextEvent(event)) return true;
  while (SDL_PollEvent(&sdl)) {
    watch(sdl);
    // Any window event (moved, resized, another display) may change the size shown.
    if (sdl.type == SDL_WINDOWEVENT) shown_known_ = false;
    // A switch key's press, repeats and release are all swallowed here, so the pads and the game
    // see none of them.
    if (bool toggle = false; toggle_keys_.Take(sdl, toggle)) {
      if (toggle) ToggleFullscreen();
      continue;
    }
    // The pads see every remaining event, with whether the window has focus, even ones that
    // translate to nothing for the game.
    pads_->Handle(sdl, IsForeground());
    // A translated keyboard event reaches the game only if the pads let it through.
    if (TranslateEvent(sdl, keyboard_, event) && pads_->PassKeyboard(event)) {
      if (event.Kind == THostEvent::EKind::Resized) {
        event.Width = Logical(event.Width, width_);
        event.Height = Logical(event.Height, height_);
      }
      return true;
    }
    // An event that gave the game nothing may still have made the pads queue one.
    if (pads_->NextEvent(event)) return true;
  }
  return false;
}

void TSdlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  // The shown size changes with the switch, so it is measured again on the next ShownSize.
  shown_known_ = false;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void TSdlWindow::MeasureRefresh() {
  SDL_DisplayMode mode{};
  display_ = SDL_GetWindowDisplayIndex(window_);
  // A negative display index or a failed mode query gives 0, unknown; SDL's 0 for an unspecified
  // rate stays 0 and a negative rate becomes 0.
  refresh_hz_ = display_ >= 0 && SDL_GetCurrentDisplayMode(display_, &mode) == 0
                    ? std::max(mode.refresh_rate, 0)
                    : 0;
}

void TSdlWindow::ShowError(const std::string& message) {
  // Printed first, so the message is kept even where no box can be shown.
  std::cerr << "twinfire: " << message << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", message.c_str(), window_);
}

void TSdlWindow::ReadKeyboard(std::bitset<256>& down) {
  // Rebuilt on each call, so a key released since the last one is cleared.
  down.reset();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const TSdlKey& key : SdlKeys())
    if (state[key.Scancode] && !toggle_keys_.Held(key.Scancode)) down.set(key.Code);
  // The pads add their held controls to the same set.
  pads_->AddHeld(down);
}

bool TSdlWindow::IsForeground() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
