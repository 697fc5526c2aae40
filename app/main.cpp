// TwinFire: two planes, one keyboard, one level.
//
//   twinfire [--record SCRIPT] [--trace OUT.jsonl] [--scale N] [--fullscreen]
//            [--fps N] [--pad-player N] [--present auto|vsync|paced]
//
// Without options nothing is read or written. --record writes the session as
// an input script and --trace writes the runner's trace of it, so that
// `twinfire-sim --input SCRIPT` plays the very same game again. --scale and
// --fullscreen enlarge the picture, --fps sets the pace whatever the display's
// refresh, --pad-player picks the player of the first gamepad. --present
// forces pictures onto the display's vertical blank or onto the program's own
// pace, for a driver whose presents mislead the measurement that decides (auto).
#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_platform.h"
#include "session/session.h"

namespace {

constexpr const char* kUsage =
    "usage: twinfire [--record SCRIPT] [--trace OUT.jsonl] [--scale N] [--fullscreen] "
    "[--fps N] [--pad-player N] [--present auto|vsync|paced]";

struct TOptions {
  std::optional<std::string> record, trace;
  TSdlHostOptions host;
};

// `text` as a whole number from `low` to `high`; none when it is anything else.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// The range of each option that takes a number, and where its value goes.
struct TNumberOption {
  std::string_view Name;
  int Low, High;
  int TSdlHostOptions::*Value;
};
constexpr TNumberOption kNumberOptions[] = {
    {"--scale", 1, 8, &TSdlHostOptions::Scale},
    {"--fps", 1, 1000, &TSdlHostOptions::Fps},
    {"--pad-player", 1, 2, &TSdlHostOptions::PadPlayer},
};

// Fills `options` from the command line; says what is wrong with it, if anything.
std::string ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--present") {
      const std::string_view how = i + 1 < argc ? argv[++i] : "";
      if (how == "auto")
        options.host.Present = EPresentation::Auto;
      else if (how == "vsync")
        options.host.Present = EPresentation::Vsync;
      else if (how == "paced")
        options.host.Present = EPresentation::Paced;
      else
        return "--present needs auto, vsync or paced";
      continue;
    }
    if (arg == "--fullscreen") {
      options.host.Fullscreen = true;
      continue;
    }
    const auto* number = std::find_if(std::begin(kNumberOptions), std::end(kNumberOptions),
                                      [arg](const TNumberOption& o) { return o.Name == arg; });
    if (number == std::end(kNumberOptions) && arg != "--record" && arg != "--trace")
      return "unknown option '" + std::string(arg) + "'";
    if (number != std::end(kNumberOptions)) {
      if (i + 1 >= argc) return std::string(arg) + " needs a number";
      const std::optional<int> value = WholeNumber(argv[++i], number->Low, number->High);
      if (!value)
        return std::string(arg) + " takes a whole number from " + std::to_string(number->Low) +
               " to " + std::to_string(number->High) + ", not '" + argv[i] + "'";
      options.host.*number->Value = *value;
      continue;
    }
    if (i + 1 >= argc) return std::string(arg) + " needs a file name";
    (arg == "--record" ? options.record : options.trace) = argv[++i];
  }
  return {};
}

void OpenForWriting(std::ofstream& file, const std::optional<std::string>& path) {
  if (!path) return;
  file.open(*path, std::ios::binary);  // the same bytes on every platform
  if (!file) throw std::runtime_error("cannot write " + *path);
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (const std::string error = ParseOptions(argc, argv, options); !error.empty()) {
    ReportError("twinfire: " + error + " (" + kUsage + ")");
    return 2;
  }
  try {
    auto window = std::make_unique<TSdlHost>("TwinFire", 192, 107, 640, 480, options.host);
    TSdlHost& host = *window;
    // Opened only once there is a display, and before the window shows.
    std::ofstream record, trace;
    OpenForWriting(record, options.record);
    OpenForWriting(trace, options.trace);
    TSession session(std::move(window),
                     {options.record ? &record : nullptr, options.trace ? &trace : nullptr});
    // The message loop: frames one per display refresh (or at --fps) while the game runs; while it
    // is paused, nothing until an event comes.
    while (session.Step()) host.Wait(session.FramesRunning());
    return 0;
  } catch (const std::exception& error) {
    ReportError(std::string("twinfire: ") + error.what());
    return 1;
  }
}
