// TwinFire: two planes, one keyboard, one level.
//
//   twinfire [--record SCRIPT] [--trace OUT.jsonl] [--scale N] [--fullscreen]
//            [--fps N] [--pad-player N] [--present auto|vsync|paced]
//            [--host [PORT] | --join HOST[:PORT]] [--code CODE] [--input-delay N]
//   twinfire --replay SCRIPT [--scale N] [--fullscreen] [--fps N] [--present ...]
//
// Without options nothing is read or written. --record writes the session as
// an input script and --trace writes the runner's trace of it, so that
// `twinfire-sim --input SCRIPT` plays the very same game again. --scale and
// --fullscreen enlarge the picture, --fps sets the pace whatever the display's
// refresh, --pad-player picks the player of the first gamepad. --present
// forces pictures onto the display's vertical blank or onto the program's own
// pace, for a driver whose presents mislead the measurement that decides (auto).
//
// --host waits for one other machine to join with the session code it shows (or
// the one given with --code); --join plays with such a host. Each flies its own
// plane (the host player 1) at 60 frames a second, with either player's keys or
// the gamepad; --record and --trace then write the frames both machines agree on.
//
// --replay shows a recording in the window instead, with a video player's keys.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "host/sdl/native_program.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_pacing.h"
#include "input/key_assigns.h"
#include "io/input_file.h"
#include "io/io_platform.h"
#include "io/output_set.h"
#include "io/shared_file.h"
#include "netplay_side.h"
#include "replay/input_script.h"
#include "session/session.h"
#include "sprites/playfield.h"
#include "viewer/replay_session.h"
#include "viewer/replay_timeline.h"

namespace {

constexpr char kProgram[] = "twinfire";
// Where the window opens on the screen: its top left corner, where the game has always put it.
constexpr int kWindowLeft = 192, kWindowTop = 107;

struct TOptions {
  std::optional<std::string> record, trace, replay;
  bool pad_player = false;  // --pad-player given
  TSdlHostOptions host;
  TNetplayOptions netplay;
};

// A Take for a whole number from `smallest` to `largest`, kept in `value`.
std::function<void(const std::string&)> NumberIn(std::string_view option, int& value, int smallest,
                                                 int largest) {
  return [option, &value, smallest, largest](const std::string& given) {
    value = static_cast<int>(WholeNumber(option, given, smallest, largest));
  };
}

EPresentation Presentation(const std::string& given) {
  if (given == "auto") return EPresentation::Auto;
  if (given == "vsync") return EPresentation::Vsync;
  if (given == "paced") return EPresentation::Paced;
  throw EUsage("--present needs auto, vsync or paced");
}

TCommandLine MakeCommandLine(TOptions& options) {
  std::vector<TOption> list = {
      {"--record", "SCRIPT",
       "write the key presses as an input script for twinfire-sim (-: standard output)",
       KeepIn(options.record)},
      {"--trace", "OUT.jsonl", "write one JSON line per frame (-: standard output)",
       KeepIn(options.trace)},
      {"--scale", "N", "a window N times larger (1 to 8), the picture enlarged pixel for pixel",
       NumberIn("--scale", options.host.Scale, 1, 8)},
      {"--fullscreen", "", "start on the full screen (Alt+Enter or F11 switch at any time)",
       [&options](const std::string&) { options.host.Fullscreen = true; }},
      {"--fps", "N", "N frames a second (1 to 1000) whatever the display's refresh",
       NumberIn("--fps", options.host.Fps, 1, 1000)},
      {"--pad-player", "N", "the player (1 or 2) the first gamepad plays",
       [&options](const std::string& given) {
         options.host.PadPlayer = static_cast<int>(WholeNumber("--pad-player", given, 1, 2));
         options.pad_player = true;
       }},
      {"--present", "auto|vsync|paced",
       "pictures on the display's vertical blank, or paced by the game (auto: measured)",
       [&options](const std::string& given) { options.host.Present = Presentation(given); }},
      {"--replay", "SCRIPT",
       "watch a recording, with Space, the arrows, Page Up/Down, Home, End, + and -",
       KeepIn(options.replay)}};
  for (TOption& option : NetplayOptions(options.netplay)) list.push_back(std::move(option));
  return TCommandLine(
      kProgram, "Plays TwinFire, two planes on one keyboard, in a window.",
      "Both files are complete when the game ends, or the failure is reported and the\n"
      "file as it was before stays. Exit status: 0 played, 1 a file, the display or\n"
      "the network failed, 2 a bad command line or a recording --replay cannot read.",
      std::move(list));
}

// The window, where the game has always opened it, as the options ask.
std::unique_ptr<TSdlHost> OpenWindow(const TSdlHostOptions& options) {
  return std::make_unique<TSdlHost>(
      TWindowPlace{"TwinFire", kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight}, options);
}

// Plays until the window is closed; the exit status.
int Play(TOptions options) {
  const std::unique_ptr<TNetplaySide> netplay = OpenNetplay(options.netplay);
  // Both machines play at the same pace, whatever their displays.
  if (netplay) options.host.Fps = 60;
  // Opened before there is a display, to be compared, but replaced only when the game ends.
  TOutputSet outputs(kProgram, std::cerr);
  std::ostream* record = outputs.Open("--record", options.record);
  std::ostream* trace = outputs.Open("--trace", options.trace);
  if (const std::string shared = SharedFile(outputs.Roles()); !shared.empty()) throw EUsage(shared);

  auto window = OpenWindow(options.host);
  TSdlHost& host = *window;
  TSdlPacing pacing(*window, options.host.Fps);
  // The platform ends the program where the display goes away for good: what was
  // recorded up to then is kept.
  WhenDisplayLost([&outputs](const std::string& why) {
    std::cerr << kProgram << ": " << why << '\n';
    outputs.Commit();
  });
  bool played = true;
  try {
    // Over the network, what is recorded is what both machines agree was played.
    const TSessionRecording recording{record, trace};
    TSession session(std::move(window), netplay ? TSessionRecording{} : recording);
    std::unique_ptr<TNetplayGameRun> run;
    if (netplay)
      run = netplay->Start(session, recording,
                           [&host](const std::string& caption) { host.SetCaption(caption); });
    // The message loop: frames one per display refresh (or at --fps) while the game runs; while it
    // is paused, nothing until an event comes. A file that fails is reported at once
    // and the game goes on.
    while (session.Step() && (!run || run->Playing())) {
      outputs.Check();
      pacing.Wait(session.FramesRunning());
    }
    if (run && !run->Playing()) {
      std::cerr << kProgram << ": " << run->Problem() << '\n';
      played = false;
    }
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    played = false;
  }
  // What was recorded up to a failure of the display is complete: it is kept.
  const bool committed = outputs.Commit();
  WhenDisplayLost(nullptr);
  return committed && played ? kExitPlayed : kExitFailed;
}

// Reads the recording whole, so that a bad one is told before any window opens.
TReplayTimeline ReadRecording(const std::string& path) {
  try {
    TInputFile file(path);
    return WatchableTimeline(ParseInputScript(file.Stream(), path), path);
  } catch (const std::runtime_error& error) {
    throw EUsage(error.what());
  }
}

// Shows a recording until the window is closed; the exit status.
int Watch(const TOptions& options) {
  const TNetplayOptions& netplay = options.netplay;
  for (const auto& [given, name] : {std::pair{options.record.has_value(), "--record"},
                                    {options.trace.has_value(), "--trace"},
                                    {options.pad_player, "--pad-player"},
                                    {netplay.listen.has_value(), "--host"},
                                    {netplay.join.has_value(), "--join"},
                                    {netplay.code.has_value(), "--code"},
                                    {netplay.input_delay.has_value(), "--input-delay"},
                                    {netplay.server.has_value(), "--server"}})
    if (given) throw EUsage(std::string("--replay does not go with ") + name);
  const TReplayTimeline timeline = ReadRecording(*options.replay);
  // The gamepads play nothing in a replay.
  TSdlHostOptions host = options.host;
  host.PadKeys = {};
  auto window = OpenWindow(host);
  TSdlPacing pacing(*window, host.Fps);
  try {
    // While it plays, a tick per display refresh (or at --fps); while paused, nothing until
    // an event comes.
    TReplaySession session(std::move(window), timeline);
    while (session.Step()) pacing.Wait(session.FramesRunning());
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return kExitFailed;
  }
  return kExitPlayed;
}

}  // namespace

int main(int argc, char** argv) {
  ReportBrokenPipes();
  TOptions options;
  options.host.PadKeys = PlayerKeys;
  return ShowingMessages([&] {
    return RunProgram(MakeCommandLine(options), argc, argv,
                      [&options] { return options.replay ? Watch(options) : Play(options); });
  });
}
