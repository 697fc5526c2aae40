// TwinFire in the web browser: the game's session on the SDL host, whose window is
// the page's canvas, stepped once per animation frame. The browser's pacing stands
// in for the display's refresh, and it gives a hidden page no animation frames.
//
//   twinfire [--frames N]   (index.html passes ?frames=N on as --frames N)
//
// --frames N stops the game after N frame calls, as the runner's --frames does,
// so that the page's picture can be compared with the runner's. The session is
// recorded as an input script in memory, which the page saves as the file
// `twinfire --record` writes (twinfire_recording).
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "host/sdl/sdl_host.h"
#include "session/session.h"

namespace {

constexpr const char* kUsage = "usage: twinfire [--frames N]";

struct TPage {
  std::ostringstream script;
  std::unique_ptr<TSession> session;
  std::int64_t frames = 0;  // frame calls made
  std::int64_t limit = -1;  // frame calls to make; -1: no limit
  std::string saved;        // the script as last handed to the page
};

TPage page;

// What page.js offers the game.
EM_JS(void, PageStopped, (double frames), { Module.onStopped(frames); });
EM_JS(void, PagePaused, (bool paused), { Module.onPaused(paused); });
EM_JS(void, PageFailed, (const char* message), { Module.onFailed(UTF8ToString(message)); });

// Fills `limit` from the command line; says what is wrong with it, if anything.
std::string ParseOptions(int argc, char** argv, std::int64_t& limit) {
  if (argc == 1) return {};
  const std::string_view value = argc == 3 ? argv[2] : "";
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (argc != 3 || std::string_view(argv[1]) != "--frames" || error != std::errc{} ||
      end != value.data() + value.size() || limit < 0)
    return kUsage;
  return {};
}

void Step() {
  if (page.limit >= 0 && page.frames >= page.limit) {
    emscripten_cancel_main_loop();
    PageStopped(static_cast<double>(page.frames));
    return;
  }
  if (!page.session->Step()) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

// The number of frame calls made so far.
EMSCRIPTEN_KEEPALIVE double twinfire_frames() { return static_cast<double>(page.frames); }

// The session so far as an input script; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* twinfire_recording() {
  page.saved = page.script.str();
  return page.saved.c_str();
}
}

int main(int argc, char** argv) {
  if (const std::string error = ParseOptions(argc, argv, page.limit); !error.empty()) {
    std::cerr << "twinfire: " << error << '\n';
    return 2;
  }
  try {
    page.session = std::make_unique<TSession>(
        std::make_unique<TSdlHost>(TWindowPlace{"TwinFire", 0, 0, 640, 480}), TSessionRecording{&page.script});
  } catch (const std::exception& error) {
    PageFailed(error.what());
    return 1;
  }
  page.session->Form().DXTimer.AddTickListener(&page, [] { ++page.frames; });
  page.session->Application().AddActiveListener(&page, [](bool active) { PagePaused(!active); });
  // 0 frames per second: once per animation frame. main returns; the page stays.
  emscripten_set_main_loop(Step, 0, false);
  return 0;
}
