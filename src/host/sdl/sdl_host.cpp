#include "host/sdl/sdl_host.h"

#include <iostream>
#include <string>

#include "host/sdl/sdl_events.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_platform.h"

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The refresh rate of the window's display; 60 where the display does not say.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
             ? mode.refresh_rate
             : 60;
}

// The game was made for about 60 frames a second and runs one per refresh.
constexpr int kUsualRefresh = 65;

}  // namespace

TSdlHost::TSdlHost(const char* caption, int left, int top, int width, int height,
                   TSdlHostOptions options)
    : options_(options), width_(width), height_(height), fullscreen_(options.Fullscreen) {
  // The program's own main is the entry point on every platform (SDL_MAIN_HANDLED).
  SDL_SetMainReady();
  // Without this SDL draws even "software" windows through OpenGL, at several times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("cannot open a display"));
  window_ = SDL_CreateWindow(
      caption, left, top, width * options_.Scale, height * options_.Scale,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    const std::string error = SdlError("cannot create the window");
    SDL_Quit();
    throw std::runtime_error(error);
  }
  pads_.emplace(options_.PadPlayer);
  if (const int hz = RefreshRate(window_); !options_.Fps && hz > kUsualRefresh)
    std::cerr << "twinfire: the display refreshes " << hz
              << " times a second and the game runs one frame per refresh, so faster than "
                 "usual; --fps 60 gives the usual speed\n";
}

TSdlHost::~TSdlHost() {
  pads_.reset();
  SDL_FreeSurface(scaled_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void TSdlHost::ShowWindow() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

int TSdlHost::ClientWidth() {
  int width = 0;
  SDL_GetWindowSize(window_, &width, nullptr);
  return Logical(width, width_);
}

int TSdlHost::ClientHeight() {
  int height = 0;
  SDL_GetWindowSize(window_, nullptr, &height);
  return Logical(height, height_);
}

int TSdlHost::Logical(int window_size, int picture_size) const {
  // On the full screen the game keeps its own size and the picture is enlarged to fit.
  return fullscreen_ ? picture_size : window_size / options_.Scale;
}

bool TSdlHost::NextEvent(THostEvent& event) {
  SDL_Event sdl;
  if (pads_->NextEvent(event)) return true;
  while (SDL_PollEvent(&sdl)) {
    if (sdl.type == SDL_WINDOWEVENT && (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        sdl.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
      MeasureRefresh();
    if (bool toggle = false; toggle_keys_.Take(sdl, toggle)) {
      if (toggle) ToggleFullscreen();
      continue;
    }
    pads_->Handle(sdl, IsForeground());
    if (TranslateEvent(sdl, event) && pads_->PassKeyboard(event)) {
      if (event.Kind == THostEvent::EKind::Resized) {
        event.Width = Logical(event.Width, width_);
        event.Height = Logical(event.Height, height_);
      }
      return true;
    }
    if (pads_->NextEvent(event)) return true;
  }
  return false;
}

void TSdlHost::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void TSdlHost::CreateDrawing() {
  if (!WindowSurface()) throw std::runtime_error(SdlError("cannot draw on the window"));
  drawing_ = true;
  MeasureRefresh();
  next_refresh_ = Clock::now();
}

void TSdlHost::ReleaseDrawing() {
  drawing_ = false;
  // The window's pixels go with the window: the back surface gets its own again.
  if (back_on_window_) back_->Resize(back_width_, back_height_);
  back_ = nullptr;
  back_on_window_ = false;
}

void TSdlHost::MakeBackSurface(TSurface& back, int width, int height) {
  back_ = &back;
  back_width_ = width;
  back_height_ = height;
  PlaceBackSurface(SDL_GetWindowSurface(window_));
}

SDL_Surface* TSdlHost::WindowSurface() {
  // SDL drops the window's surface when the window changes size; asking makes a new one.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  PlaceBackSurface(target);
  return target;
}

void TSdlHost::PlaceBackSurface(SDL_Surface* target) {
  if (!back_) return;
  // Drawing on the window's pixels saves copying the whole frame to them: worth it
  // when they are what the back surface would hold anyway.
  const bool fits = target && target->w == back_width_ && target->h == back_height_ &&
                    target->format->format == SDL_PIXELFORMAT_RGB888 &&
                    target->pitch == back_width_ * static_cast<int>(sizeof(TColor));
  if (fits) {
    back_->Borrow(static_cast<TColor*>(target->pixels), back_width_, back_height_);
    back_on_window_ = true;
  } else if (back_on_window_ || back_->Width() != back_width_ || back_->Height() != back_height_) {
    back_->Resize(back_width_, back_height_);
    back_on_window_ = false;
  }
}

TSurfaceState TSdlHost::CheckSurface() {
  const bool usable = drawing_ && WindowSurface() != nullptr;
  if (!usable) {
    surface_lost_ = true;
    return TSurfaceState::Lost;
  }
  if (!surface_lost_) return TSurfaceState::Usable;
  surface_lost_ = false;
  return TSurfaceState::Restored;
}

void TSdlHost::MeasureRefresh() {
  const int hz = options_.Fps ? options_.Fps : RefreshRate(window_);
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

void TSdlHost::Wait(bool frames_running) {
  if (!frames_running) {
    SDL_WaitEvent(nullptr);  // leaves the event in the queue for the next step
    return;
  }
  // Absolute deadlines, so the pace does not drift; a stall (or a pause) starts a new
  // beat instead of a burst of frames to catch up.
  const Clock::time_point now = Clock::now();
  next_refresh_ += period_;
  if (next_refresh_ < now) next_refresh_ = now;
  SleepUntil(next_refresh_);
}

void TSdlHost::Present(const TSurface& back) {
  SDL_Surface* target = WindowSurface();
  if (!target) return;
  if (back.Row(0) != target->pixels)
    ShowPicture(back,
                fullscreen_ ? FitPicture(target->w, target->h, back.Width(), back.Height())
                            : TPlacement{options_.Scale, 0, 0},
                target, scaled_);
  SDL_UpdateWindowSurface(window_);
}

void TSdlHost::ShowError(const std::string& message) {
  std::cerr << "twinfire: " << message << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", message.c_str(), window_);
}

void TSdlHost::ReadKeyboard(std::bitset<256>& down) {
  down.reset();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const TSdlKey& key : SdlKeys())
    if (state[key.Scancode] && !toggle_keys_.Held(key.Scancode)) down.set(key.Code);
  pads_->AddHeld(down);
}

bool TSdlHost::IsForeground() {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
