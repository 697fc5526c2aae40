// TwinFire: two planes, one keyboard, one level.
//
//   twinfire [--record SCRIPT] [--trace OUT.jsonl]
//
// Without options nothing is read or written. --record writes the session as
// an input script and --trace writes the runner's trace of it, so that
// `twinfire-sim --input SCRIPT` plays the very same game again.
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "game/playfield.h"
#include "host/sdl/sdl_host.h"
#include "io/output_set.h"
#include "io/shared_file.h"
#include "session/session.h"

namespace {

constexpr char kProgram[] = "twinfire";

struct TOptions {
  std::optional<std::string> record, trace;
};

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
        KeepIn(options.trace)}});
}

// Plays until the window is closed; the exit status.
int Play(const TOptions& options) {
  std::vector<TFileRole> roles;
  if (options.record) roles.push_back({"--record", *options.record});
  if (options.trace) roles.push_back({"--trace", *options.trace});
  if (const std::string shared = SharedFile(roles); !shared.empty()) throw EUsage(shared);

  auto window = std::make_unique<TSdlHost>("TwinFire", 192, 107, kWindowWidth, kWindowHeight);
  TSdlHost& host = *window;
  // Opened only once there is a display, and before the window shows.
  TOutputSet outputs(kProgram, std::cerr);
  std::ostream* record = outputs.Open(options.record);
  std::ostream* trace = outputs.Open(options.trace);
  bool played = true;
  try {
    TSession session(std::move(window), {record, trace});
    // The message loop: frames one per display refresh while the game runs; while it
    // is paused, nothing until an event comes. A file that fails is reported at once
    // and the game goes on.
    while (session.Step()) {
      outputs.Check();
      host.Wait(session.FramesRunning());
    }
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    played = false;
  }
  // What was recorded up to a failure of the display is complete: it is kept.
  return outputs.Commit() && played ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  return RunProgram(MakeCommandLine(options), argc, argv, [&options] { return Play(options); });
}
