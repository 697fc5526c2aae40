#include "host/sdl/sdl_host.h"

#include <iostream>
#include <string>

#include "host/sdl/sdl_events.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_platform.h"

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

TSdlHost::TSdlHost(const char* caption, int left, int top, int width, int height) {
  // The program's own main is the entry point on every platform (SDL_MAIN_HANDLED).
  SDL_SetMainReady();
  // Without this SDL draws even "software" windows through OpenGL, at several times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("cannot open a display"));
  window_ =
      SDL_CreateWindow(caption, left, top, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    const std::string error = SdlError("cannot create the window");
    SDL_Quit();
    throw std::runtime_error(error);
  }
}

TSdlHost::~TSdlHost() {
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
  return width;
}

int TSdlHost::ClientHeight() {
  int height = 0;
  SDL_GetWindowSize(window_, nullptr, &height);
  return height;
}

bool TSdlHost::NextEvent(THostEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (sdl.type == SDL_WINDOWEVENT && (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        sdl.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
      MeasureRefresh();
    if (TranslateEvent(sdl, event)) return true;
  }
  return false;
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
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : 60;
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
  if (back.Row(0) != target->pixels) Copy(back, target);
  SDL_UpdateWindowSurface(window_);
}

void TSdlHost::Copy(const TSurface& back, SDL_Surface* target) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TColor*>(back.Row(0)), back.Width(), back.Height(), 32,
      back.Width() * static_cast<int>(sizeof(TColor)), SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
}

void TSdlHost::ShowError(const std::string& message) {
  std::cerr << "twinfire: " << message << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", message.c_str(), window_);
}

void TSdlHost::ReadKeyboard(std::bitset<256>& down) {
  down.reset();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const TSdlKey& key : SdlKeys())
    if (state[key.Scancode]) down.set(key.Code);
}

bool TSdlHost::IsForeground() {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
