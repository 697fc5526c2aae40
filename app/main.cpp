// TwinFire: two planes, one keyboard, one level.
//
//   twinfire [--record SCRIPT] [--trace OUT.jsonl] [--scale N] [--fullscreen]
//            [--fps N] [--pad-player N] [--present auto|vsync|paced]
//   twinfire --replay SCRIPT [--scale N] [--fullscreen] [--fps N] [--present ...]
//
// Without options nothing is read or written. --record writes the session as
// an input script and --trace writes the runner's trace of it, so that
// `twinfire-sim --input SCRIPT` plays the very same game again. --scale and
// --fullscreen enlarge the picture, --fps sets the pace whatever the display's
// refresh, --pad-player picks the player of the first gamepad. --present
// forces pictures onto the display's vertical blank or onto the program's own
// pace, for a driver whose presents mislead the measurement that decides (auto).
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
#include "io/io_platform.h"
#include "io/output_set.h"
#include "io/shared_file.h"
#include "io/input_file.h"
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
  return TCommandLine(
      kProgram, "Plays TwinFire, two planes on one keyboard, in a window.",
      "Both files are complete when the game ends, or the failure is reported and the\n"
      "file as it was before stays. Exit status: 0 played, 1 a file or the display\n"
      "failed, 2 a bad command line.",
      {{"--record", "SCRIPT",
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
        KeepIn(options.replay)}});
}

// The window, where the game has always opened it, as the options ask.
std::unique_ptr<TSdlHost> OpenWindow(const TSdlHostOptions& options) {
  return std::make_unique<TSdlHost>(
      TWindowPlace{"TwinFire", kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight}, options);
}

// The message loop: steps one per display refresh (or at --fps) while the session runs
// frames; while it is paused, nothing until an event comes. `each` runs after every step.
template <typename Session>
void Loop(Session& session, TSdlPacing& pacing, const std::function<void()>& each = [] {}) {
  while (session.Step()) {
    each();
    pacing.Wait(session.FramesRunning());
  }
}

// Plays until the window is closed; the exit status.
int Play(const TOptions& options) {
  // Opened before there is a display, to be compared, but replaced only when the game ends.
  TOutputSet outputs(kProgram, std::cerr);
  std::ostream* record = outputs.Open("--record", options.record);
  std::ostream* trace = outputs.Open("--trace", options.trace);
  if (const std::string shared = SharedFile(outputs.Roles()); !shared.empty()) throw EUsage(shared);

  auto window = OpenWindow(options.host);
  TSdlPacing pacing(*window, options.host.Fps);
  // The platform ends the program where the display goes away for good: what was
  // recorded up to then is kept.
  WhenDisplayLost([&outputs](const std::string& why) {
    std::cerr << kProgram << ": " << why << '\n';
    outputs.Commit();
  });
  bool played = true;
  try {
    TSession session(std::move(window), {record, trace});
    // A file that fails is reported at once and the game goes on.
    Loop(session, pacing, [&outputs] { outputs.Check(); });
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
  for (const auto& [given, name] : {std::pair{options.record.has_value(), "--record"},
                                    {options.trace.has_value(), "--trace"},
                                    {options.pad_player, "--pad-player"}})
    if (given) throw EUsage(std::string("--replay does not go with ") + name);
  const TReplayTimeline timeline = ReadRecording(*options.replay);
  // The gamepads play nothing in a replay.
  TSdlHostOptions host = options.host;
  host.PadKeys = {};
  auto window = OpenWindow(host);
  TSdlPacing pacing(*window, host.Fps);
  try {
    TReplaySession session(std::move(window), timeline);
    Loop(session, pacing);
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
