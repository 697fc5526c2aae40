#pragma once
// The drawing area: a back surface that every frame is drawn on, shown on the
// window by Flip.
#include <functional>
#include <vector>

#include "engine/canvas.h"
#include "host/host.h"
#include "pixels/surface.h"

class TDXDraw;

// A component that draws with the drawing area and must know when it can.
class TDXDrawClient {
 public:
  virtual ~TDXDrawClient() = default;
  virtual void DXDrawInitialized(TDXDraw& draw) = 0;
  virtual void DXDrawFinalized() = 0;
};

class TDXDraw {
 public:
  explicit TDXDraw(THost& host) : host_(host), canvas_(surface_) {}
  // The canvas and the clients hold on to this very object.
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  // Called on the window's first show; tried once per run. Throws the
  // platform's error when the window cannot show pictures.
  void Initialize();
  void Finalize();

  // Whether the surfaces are usable now (restoring them if they were lost).
  bool Ready();
  // What the last Ready answered.
  bool LastReady() const { return last_ready_; }
  // Shows the back surface: the frame is done. Never waits; whatever paces the frames
  // (the display's vertical blank, the native loop, the browser) is the host's.
  void Flip();
  // Shows the back surface again at once, as when part of the window is uncovered.
  void Paint();
  // The window's client area changed: a new back surface of that size, cleared.
  void Resize(int width, int height);

  // The back surface; null while not initialised.
  TSurface* Surface() { return surface_; }
  TCanvas& Canvas() { return canvas_; }

  void Attach(TDXDrawClient* client) { clients_.push_back(client); }

  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;

 private:
  bool SurfacesUsable();

  THost& host_;
  bool initialized_ = false;
  bool tried_ = false;
  bool last_ready_ = false;
  TSurface back_{0, 0};
  TSurface* surface_ = nullptr;
  TCanvas canvas_;
  std::vector<TDXDrawClient*> clients_;
};
