// The engine's headroom: N colour-keyed sprites bouncing in a real 640 x 480
// window through the game's own sprite engine, surface and SDL host, drawn and
// presented every frame as fast as they go (no waiting for the display). It
// mirrors SDL's testsprite2: the same picture (its icon.bmp, keyed on the top-left
// pixel), one pixel a frame in each direction, the same bounce.
//
//   twinfire-stress N SECONDS ICON.BMP
//
// Prints the frames per second over SECONDS, after one second of warm-up.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/picture.h"
#include "engine/sprite.h"
#include "host/sdl/sdl_host.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

class TBouncer : public TImageSprite {
 public:
  TBouncer(TSpriteEngine* engine, const TPictureCollectionItem* image, std::mt19937& random)
      : TImageSprite(engine) {
    Image = image;
    Width = image->Width();
    Height = image->Height();
    X = static_cast<int>(random() % (kWidth - Width));
    Y = static_cast<int>(random() % (kHeight - Height));
    while (VX == 0 && VY == 0) {
      VX = static_cast<int>(random() % 3) - 1;
      VY = static_cast<int>(random() % 3) - 1;
    }
  }

  void Act(std::int32_t) override {
    X += VX;
    if (X < 0 || X >= kWidth - Width) {
      VX = -VX;
      X += VX;
    }
    Y += VY;
    if (Y < 0 || Y >= kHeight - Height) {
      VY = -VY;
      Y += VY;
    }
  }

 private:
  int VX = 0, VY = 0;
};

TPictureCollectionItem LoadIcon(const char* path) {
  SDL_Surface* loaded = SDL_LoadBMP(path);
  if (!loaded) throw std::runtime_error(std::string("cannot load ") + path + ": " + SDL_GetError());
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!pixels) throw std::runtime_error(std::string("cannot convert: ") + SDL_GetError());
  TPicture picture{pixels->w, pixels->h, {}};
  for (int y = 0; y < pixels->h; ++y) {
    const auto* row = reinterpret_cast<const TColor*>(static_cast<const char*>(pixels->pixels) +
                                                      y * pixels->pitch);
    picture.Pixels.insert(picture.Pixels.end(), row, row + pixels->w);
  }
  SDL_FreeSurface(pixels);
  const TColor key = picture.Pixels[0] & 0xFFFFFF;
  for (TColor& pixel : picture.Pixels) pixel &= 0xFFFFFF;
  TPictureCollectionItem icon("icon", std::move(picture), key);
  icon.SetPrepared(true);
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s N SECONDS ICON.BMP\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const double seconds = std::atof(argv[2]);
  try {
    // On the window's surface, whose presents never wait: frames as fast as they are made.
    TSdlHost host(
        {"TwinFire stress", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight},
        {.Present = EPresentation::Paced});
    host.ShowWindow();
    host.CreateDrawing();
    const TPictureCollectionItem icon = LoadIcon(argv[3]);
    TSurface back(0, 0);
    host.MakeBackSurface(back, kWidth, kHeight);
    TSpriteEngine engine;
    engine.SetSurface(&back);
    std::mt19937 random(1);
    for (int i = 0; i < count; ++i) new TBouncer(&engine, &icon, random);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now() + std::chrono::seconds(1);
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    int frames = 0;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      THostEvent event;
      while (host.NextEvent(event))
        if (event.Kind == THostEvent::EKind::Close) return 1;
      engine.MoveAll(1);
      back.Fill(0);
      engine.DrawAll();
      host.Present(back);
      if (now >= start) ++frames;
    }
    std::printf("%d sprites: %.1f frames per second\n", count, frames / seconds);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "twinfire-stress: %s\n", error.what());
    return 1;
  }
}
