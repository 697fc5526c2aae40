// TwinFire in the web browser: the game's session on the SDL host, whose window is
// the page's canvas, stepped once per animation frame. The browser's pacing stands
// in for the display's refresh, and it gives a hidden page no animation frames.
//
//   twinfire [--frames N]   (index.html passes ?frames=N on as --frames N)
//
// --frames N stops the game after N frame calls, as the runner's --frames does,
// so that the page's picture can be compared with the runner's. The session is
// recorded as an input script in memory, which the page saves as the file
// `twinfire --record` writes (twinfire_recording). A recording the page is given
// (twinfire_watch) takes the game's place on the canvas, watched as in
// `twinfire --replay`; the recording of the game played until then stays.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "host/sdl/sdl_host.h"
#include "input/key_assigns.h"
#include "replay/input_script.h"
#include "session/session.h"
#include "sprites/playfield.h"
#include "viewer/replay_session.h"
#include "viewer/replay_timeline.h"

namespace {

constexpr char kProgram[] = "twinfire";

struct TPage {
  std::ostringstream script;
  std::unique_ptr<TSession> session;
  std::int64_t frames = 0;  // frame calls made
  std::int64_t limit = -1;  // frame calls to make; -1: no limit
  std::string saved;        // the script as last handed to the page
  // Once the page watches a recording: what it watches, and the replay in the game's place.
  std::unique_ptr<TReplayTimeline> timeline;
  std::unique_ptr<TReplaySession> replay;
  std::string answer;  // twinfire_watch's last answer
};

TPage page;

// What page.js offers the game.
EM_JS(void, PageStopped, (double frames), { Module.onStopped(frames); });
EM_JS(void, PagePaused, (bool paused), { Module.onPaused(paused); });
EM_JS(void, PageFailed, (const char* message), { Module.onFailed(UTF8ToString(message)); });

TCommandLine MakeCommandLine() {
  return TCommandLine(
      kProgram, "Plays TwinFire, two planes on one keyboard, in the page's canvas.",
      "Exit status: 0 playing, 1 the display failed, 2 a bad command line.",
      {{"--frames", "N", "stop after N frame calls, as twinfire-sim --frames N does",
        [](const std::string& value) {
          page.limit = WholeNumber("--frames", value, 0, std::numeric_limits<std::int64_t>::max());
        }}});
}

// The page's canvas takes the whole game's picture; where it is on the page is the page's.
TWindowPlace Canvas() { return {"TwinFire", 0, 0, kWindowWidth, kWindowHeight}; }

void Step() {
  if (page.replay) {
    page.replay->Step();
    return;
  }
  if (page.limit >= 0 && page.frames >= page.limit) {
    emscripten_cancel_main_loop();
    PageStopped(static_cast<double>(page.frames));
    return;
  }
  if (!page.session->Step()) emscripten_cancel_main_loop();
}

// Starts the game on the page; the browser's animation frames step it from then on.
int Start() {
  try {
    page.session = std::make_unique<TSession>(
        std::make_unique<TSdlHost>(Canvas(), TSdlHostOptions{.PadKeys = PlayerKeys}),
        TSessionRecording{&page.script});
  } catch (const std::exception& error) {
    PageFailed(error.what());
    throw;  // and a line on the console, as every program's failure
  }
  page.session->Form().DXTimer.AddTickListener(&page, [] { ++page.frames; });
  page.session->Application().AddActiveListener(&page, [](bool active) { PagePaused(!active); });
  // 0 frames per second: once per animation frame. main returns; the page stays.
  emscripten_set_main_loop(Step, 0, false);
  return kExitPlayed;
}

}  // namespace

extern "C" {

// The number of frame calls made so far.
EMSCRIPTEN_KEEPALIVE double twinfire_frames() { return static_cast<double>(page.frames); }

// The session so far as an input script; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* twinfire_recording() {
  // Ended as the game ends a recording, with how long it has played so far; once the
  // game has made way for a replay, as it was then.
  if (page.session) page.saved = page.script.str() + FormatFramesLine(page.frames) + '\n';
  return page.saved.c_str();
}

// Watches the recording `text` (from the file `name`) in the game's place: "" once it
// plays, or what is wrong with it, as "NAME:LINE: reason" (then nothing changes).
EMSCRIPTEN_KEEPALIVE const char* twinfire_watch(const char* text, const char* name) {
  try {
    std::istringstream in(text);
    auto timeline =
        std::make_unique<TReplayTimeline>(WatchableTimeline(ParseInputScript(in, name), name));
    if (page.session) {
      twinfire_recording();  // kept for the page to save
      page.session.reset();
    }
    page.replay.reset();
    page.timeline = std::move(timeline);
    page.replay = std::make_unique<TReplaySession>(std::make_unique<TSdlHost>(Canvas()),
                                                   *page.timeline);
    page.answer.clear();
  } catch (const std::exception& error) {
    page.answer = error.what();
  }
  return page.answer.c_str();
}
}

int main(int argc, char** argv) { return RunProgram(MakeCommandLine(), argc, argv, Start); }
