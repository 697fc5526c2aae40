#pragma once
// The game's window on SDL2, as the entry points see it: no SDL in sight. It is made of
// parts with one job each, as an immediate-mode GUI splits its platform from its
// renderer: the window and its events (sdl_window.h), the presentation of the pictures
// (sdl_presentation.h) and, for the native loop, the pace between its steps
// (sdl_pacing.h), which the browser keeps for the page itself.
#include <chrono>
#include <memory>

#include "host/host.h"
#include "host/sdl/pad_keys.h"

// How pictures reach the display: on its vertical blank, on the window's surface at the
// host's own pace, or whichever the display is found to do.
enum class EPresentation { Auto, Vsync, Paced };

// What the player asked of the window; the defaults are the game as it was made.
struct TSdlHostOptions {
  int Scale = 1;            // window pixels per pixel of the game's picture
  bool Fullscreen = false;  // starts on the full screen (Alt+Enter or F11 switch back)
  int Fps = 0;              // frames per second; 0: one per display refresh
  int PadPlayer = 1;        // the player the first gamepad plays
  TPadKeys PadKeys{};       // the keys a gamepad presses for each player; none: pads do nothing
  EPresentation Present = EPresentation::Auto;  // a driver whose presents mislead can force one
};

// Where the window opens, and the client area it opens with.
struct TWindowPlace {
  const char* Caption = "";
  int Left = 0, Top = 0;
  int Width = 0, Height = 0;
};

class TSdlWindow;
class TSdlPresentation;

class TSdlHost : public THost {
 public:
  // Opens the (hidden) window; throws std::runtime_error when there is no display.
  explicit TSdlHost(const TWindowPlace& place, const TSdlHostOptions& options = {});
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
  std::uint32_t Milliseconds() override;
  void ReadKeyboard(std::bitset<256>& down) override;
  bool IsForeground() override;

  // The window's title from now on.
  void SetCaption(const std::string& caption);
  // Whether pictures go to the display on its vertical blank now.
  bool PresentsOnVsync() const;
  // The refresh rate the display the window is on reports; 0: unknown.
  int RefreshHz() const;
  // When the last picture went to the display on its vertical blank.
  std::chrono::steady_clock::time_point LastVsyncPresent() const;

 private:
  std::unique_ptr<TSdlWindow> window_;
  std::unique_ptr<TSdlPresentation> presentation_;
};
