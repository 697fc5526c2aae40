// TwinFire: two planes, one keyboard, one level.
//
//   twinfire [--record SCRIPT] [--trace OUT.jsonl]
//
// Without options nothing is read or written. --record writes the session as
// an input script and --trace writes the runner's trace of it, so that
// `twinfire-sim --input SCRIPT` plays the very same game again.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/sdl/sdl_host.h"
#include "session/session.h"

namespace {

constexpr const char* kUsage = "usage: twinfire [--record SCRIPT] [--trace OUT.jsonl]";

struct TOptions {
  std::optional<std::string> record, trace;
};

// Fills `options` from the command line; says what is wrong with it, if anything.
std::string ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg != "--record" && arg != "--trace") return "unknown option '" + std::string(arg) + "'";
    if (i + 1 >= argc) return std::string(arg) + " needs a file name";
    (arg == "--record" ? options.record : options.trace) = argv[++i];
  }
  return {};
}

void OpenForWriting(std::ofstream& file, const std::optional<std::string>& path) {
  if (!path) return;
  file.open(*path);
  if (!file) throw std::runtime_error("cannot write " + *path);
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (const std::string error = ParseOptions(argc, argv, options); !error.empty()) {
    std::cerr << "twinfire: " << error << " (" << kUsage << ")\n";
    return 2;
  }
  try {
    auto window = std::make_unique<TSdlHost>("TwinFire", 192, 107, 640, 480);
    TSdlHost& host = *window;
    // Opened only once there is a display, and before the window shows.
    std::ofstream record, trace;
    OpenForWriting(record, options.record);
    OpenForWriting(trace, options.trace);
    TSession session(std::move(window),
                     {options.record ? &record : nullptr, options.trace ? &trace : nullptr});
    // The message loop: frames one per display refresh while the game runs; while it
    // is paused, nothing until an event comes.
    while (session.Step()) host.Wait(session.FramesRunning());
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire: " << error.what() << '\n';
    return 1;
  }
}
