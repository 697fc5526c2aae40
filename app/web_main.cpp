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
//
// Netplay (twinfire_netplay) starts a new game in the page's place, played with another
// page or a native game as `twinfire --host` or `--join` plays it; page.js carries its
// datagrams (twinfire_datagram in, Module.onDatagram out) and meets the other side
// through the meeting server with the room id of the code (twinfire_room_id). The
// recording is then of the frames both sides agree on, as the native game's.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "host/sdl/sdl_host.h"
#include "input/key_assigns.h"
#include "meeting/room_id.h"
#include "netplay/session_code.h"
#include "replay/input_script.h"
#include "session/session.h"
#include "sprites/playfield.h"
#include "viewer/replay_session.h"
#include "viewer/replay_timeline.h"
#include "web_netplay.h"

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
  // While the page plays over the network; the frames it recorded when it stopped.
  std::unique_ptr<TPageNetplay> netplay;
  std::int64_t netplay_frames = -1;
  bool looping = false;  // the browser's animation frames step the page
};

TPage page;

// What page.js offers the game.
EM_JS(void, PageStopped, (double frames), { Module.onStopped(frames); });
EM_JS(void, PagePaused, (bool paused), { Module.onPaused(paused); });
EM_JS(void, PageFailed, (const char* message), { Module.onFailed(UTF8ToString(message)); });
EM_JS(void, PageNetplayEnded, (const char* problem),
      { Module.onNetplayEnded(UTF8ToString(problem)); });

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

void Step();

// The page's steps on the browser's animation frames, or none.
void Loop(bool on) {
  if (on == page.looping) return;
  page.looping = on;
  // 0 frames per second: once per animation frame. The caller returns; the page stays.
  if (on)
    emscripten_set_main_loop(Step, 0, false);
  else
    emscripten_cancel_main_loop();
}

// Ends the game over the network: it says goodbye and completes the recording, which
// the page keeps.
void LeaveNetplay() {
  if (!page.netplay) return;
  page.netplay_frames = page.netplay->ConfirmedFrames();
  page.netplay.reset();
  page.saved = page.script.str();
}

// The session after netplay could not go on (refused, or the games differ) stays on
// the page as it stopped, as the native game's window closes.
void StopNetplay() {
  const std::string problem = page.netplay->Problem();
  if (!problem.empty()) std::cerr << kProgram << ": " << problem << '\n';
  LeaveNetplay();
  Loop(false);
  PageNetplayEnded(problem.c_str());
}

void Step() {
  if (page.netplay) {
    if (!page.netplay->Step(emscripten_get_now())) StopNetplay();
    return;
  }
  if (page.replay) {
    page.replay->Step();
    return;
  }
  if (page.limit >= 0 && page.frames >= page.limit) {
    Loop(false);
    PageStopped(static_cast<double>(page.frames));
    return;
  }
  if (!page.session->Step()) Loop(false);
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
  Loop(true);
  return kExitPlayed;
}

}  // namespace

extern "C" {

// The number of frame calls made so far.
// Over the network, the frames recorded: those both sides agree on.
EMSCRIPTEN_KEEPALIVE double twinfire_frames() {
  if (page.netplay) return static_cast<double>(page.netplay->ConfirmedFrames());
  return static_cast<double>(page.netplay_frames >= 0 ? page.netplay_frames : page.frames);
}

// The session so far as an input script; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* twinfire_recording() {
  // Ended as the game ends a recording, with how long it has played so far; once the
  // game has made way for a replay, as it was then.
  if (page.netplay)
    page.saved = page.script.str() + FormatFramesLine(page.netplay->ConfirmedFrames()) + '\n';
  else if (page.session && page.netplay_frames < 0)
    page.saved = page.script.str() + FormatFramesLine(page.frames) + '\n';
  return page.saved.c_str();
}

// Watches the recording `text` (from the file `name`) in the game's place: "" once it
// plays, or what is wrong with it, as "NAME:LINE: reason" (then nothing changes).
EMSCRIPTEN_KEEPALIVE const char* twinfire_watch(const char* text, const char* name) {
  try {
    std::istringstream in(text);
    auto timeline =
        std::make_unique<TReplayTimeline>(WatchableTimeline(ParseInputScript(in, name), name));
    if (page.netplay) {
      LeaveNetplay();
    } else if (page.session) {
      twinfire_recording();  // kept for the page to save
    }
    page.session.reset();
    page.replay.reset();
    page.timeline = std::move(timeline);
    page.replay =
        std::make_unique<TReplaySession>(std::make_unique<TSdlHost>(Canvas()), *page.timeline);
    Loop(true);  // also after a game over the network stopped
    page.answer.clear();
  } catch (const std::exception& error) {
    page.answer = error.what();
  }
  return page.answer.c_str();
}

// A new session code for a host to give out, grouped as K7QM-3XPH.
EMSCRIPTEN_KEEPALIVE const char* twinfire_new_code() {
  static std::string code;
  code = NewSessionCode();
  return code.c_str();
}

// The meeting server's room for the code `typed` (as a player types it) in hexadecimal,
// its 32 bytes as the Join message carries them; "" for what is no code.
EMSCRIPTEN_KEEPALIVE const char* twinfire_room_id(const char* typed) {
  static std::string hex;
  const auto code = NormalSessionCode(typed);
  hex = code ? RoomHex(RoomId(*code), std::tuple_size_v<TRoomId>) : "";
  return hex.c_str();
}

// Starts a new game played over the network in the page's place, as the host (`host`
// true) or the joiner of the session `typed`: "" once it runs, or why it cannot.
EMSCRIPTEN_KEEPALIVE const char* twinfire_netplay(bool host, const char* typed) {
  static std::string answer;
  const auto code = NormalSessionCode(typed);
  if (!code) {
    answer = "a session code is eight letters and digits, as K7QM-3XPH";
    return answer.c_str();
  }
  try {
    LeaveNetplay();
    page.replay.reset();
    page.session.reset();  // its recording is done with: the page records the new game
    page.script.str("");
    page.saved.clear();
    page.netplay_frames = -1;
    page.session = std::make_unique<TSession>(
        std::make_unique<TSdlHost>(Canvas(), TSdlHostOptions{.PadKeys = PlayerKeys}));
    page.netplay = std::make_unique<TPageNetplay>(*page.session, host, *code, page.script);
    Loop(true);
    answer.clear();
  } catch (const std::exception& error) {
    answer = error.what();
    page.session.reset();
    Loop(false);  // nothing left to step
  }
  return answer.c_str();
}

// One datagram from the other side, `size` bytes at `bytes`.
EMSCRIPTEN_KEEPALIVE void twinfire_datagram(const std::uint8_t* bytes, int size) {
  if (page.netplay && size > 0) page.netplay->Arrived(bytes, static_cast<std::size_t>(size));
}

// The frames due over the network, for a hidden page, which has no animation frames.
EMSCRIPTEN_KEEPALIVE void twinfire_netplay_pump() {
  if (page.netplay) Step();
}

// Leaves the game over the network (the page goes away): the other side hears it at once.
EMSCRIPTEN_KEEPALIVE void twinfire_netplay_leave() {
  if (!page.netplay) return;
  LeaveNetplay();
  Loop(false);
}
}

int main(int argc, char** argv) { return RunProgram(MakeCommandLine(), argc, argv, Start); }
