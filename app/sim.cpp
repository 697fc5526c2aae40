// twinfire-sim: plays the game headless, frame call by frame call, from an
// input script, and writes what happened as a trace and a screenshot.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/png.h"
#include "engine/save_file.h"
#include "host/headless/headless_host.h"
#include "replay/input_script.h"
#include "replay/script_player.h"
#include "session/session.h"

namespace {

constexpr const char* kUsage =
    "usage: twinfire-sim --frames N [--input SCRIPT] [--trace OUT.jsonl] [--screenshot OUT.png]\n";

struct TOptions {
  std::int64_t frames = -1;
  std::optional<std::string> input, trace, screenshot;
};

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw EUsage(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--frames") {
      const std::string text = value();
      const auto [end, error] =
          std::from_chars(text.data(), text.data() + text.size(), options.frames);
      if (error != std::errc{} || end != text.data() + text.size() || options.frames < 0)
        throw EUsage("--frames needs a whole number of 0 or more, not '" + text + "'");
    } else if (arg == "--input") {
      options.input = value();
    } else if (arg == "--trace") {
      options.trace = value();
    } else if (arg == "--screenshot") {
      options.screenshot = value();
    } else {
      throw EUsage("unknown option '" + std::string(arg) + "'");
    }
  }
  if (options.frames < 0) throw EUsage("--frames N is required");
  return options;
}

std::vector<TScriptEvent> ReadScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw EScriptError(path + ": cannot read the file");
  return ParseInputScript(in, path);
}

int Run(const TOptions& options) {
  std::vector<TScriptEvent> script =
      options.input ? ReadScript(*options.input) : std::vector<TScriptEvent>{};

  std::ofstream trace_file;
  std::ostream* trace_out = nullptr;
  if (options.trace) {
    if (*options.trace == "-") {
      trace_out = &std::cout;
    } else {
      trace_file.open(*options.trace);
      if (!trace_file) throw std::runtime_error("cannot write " + *options.trace);
      trace_out = &trace_file;
    }
  }

  auto headless = std::make_unique<THeadlessHost>(std::cerr);
  THeadlessHost& host = *headless;
  // Headless, every step is one frame call, so the trace has one line per step.
  TSession session(std::move(headless), {nullptr, trace_out});
  TScriptPlayer player(host, session, std::move(script));
  for (std::int64_t frame = 0; frame < options.frames; ++frame) player.Frame();
  if (trace_out) {
    trace_out->flush();
    if (!*trace_out) throw std::runtime_error("cannot write the trace");
  }
  if (options.screenshot)
    SaveFile(*options.screenshot, EncodePng(*session.Form().DXDraw.Surface(), TPngChannels::Rgb));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::cout << kUsage;
      return 0;
    }
  }
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const EUsage& error) {
    std::cerr << "twinfire-sim: " << error.what() << '\n';
    return 2;
  } catch (const EScriptError& error) {
    std::cerr << "twinfire-sim: " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "twinfire-sim: " << error.what() << '\n';
    return 1;
  }
}
