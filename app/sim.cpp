// twinfire-sim: plays the game headless, frame call by frame call, from an
// input script, and writes what happened as a trace and a screenshot.
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "engine/png.h"
#include "host/headless/headless_host.h"
#include "io/input_file.h"
#include "io/io_platform.h"
#include "io/output_set.h"
#include "io/shared_file.h"
#include "replay/input_script.h"
#include "session/script_player.h"
#include "session/session.h"

namespace {

constexpr char kProgram[] = "twinfire-sim";

struct TOptions {
  std::optional<std::int64_t> frames;
  std::optional<std::string> input, trace, screenshot;
};

TCommandLine MakeCommandLine(TOptions& options) {
  return TCommandLine(
      kProgram, "Plays TwinFire headless, frame call by frame call, from an input script.",
      "Every file is complete when the runner ends, or it is reported and the file as it\n"
      "was before stays. Exit status: 0 played, 1 a file could not be written,\n"
      "2 a bad command line or script.",
      {{"--frames", "N",
        "run N frame calls, numbered 0 to N-1 (without it: the script's '# frames N')",
        [&options](const std::string& value) {
          options.frames =
              WholeNumber("--frames", value, 0, std::numeric_limits<std::int64_t>::max());
        }},
       {"--input", "SCRIPT", "the keys to press (-: standard input); without it, none",
        KeepIn(options.input)},
       {"--trace", "OUT.jsonl", "write one JSON line per frame call (-: standard output)",
        KeepIn(options.trace)},
       {"--screenshot", "OUT.png", "write the last picture as a PNG", KeepIn(options.screenshot)}});
}

// What goes wrong reading the script makes it a bad script.
template <typename Read>
auto AsScript(const Read& read) {
  try {
    return read();
  } catch (const EScriptError&) {
    throw;
  } catch (const std::runtime_error& error) {
    throw EScriptError(error.what());
  }
}

int Run(const TOptions& options) {
  std::unique_ptr<TInputFile> input;
  if (options.input) input = AsScript([&] { return std::make_unique<TInputFile>(*options.input); });
  TOutputSet outputs(kProgram, std::cerr);
  std::ostream* trace = outputs.Open("--trace", options.trace);
  std::ostream* screenshot = outputs.Open("--screenshot", options.screenshot);
  // Compared once open: the files themselves, whatever their names.
  std::vector<TFileRole> roles = outputs.Roles();
  if (input) roles.insert(roles.begin(), {"--input", *options.input, input->Identity()});
  if (const std::string shared = SharedFile(roles); !shared.empty()) throw EUsage(shared);
  TInputScript script;
  if (input) script = AsScript([&] { return ParseInputScript(input->Stream(), *options.input); });
  const std::optional<std::int64_t> frames = options.frames ? options.frames : script.Frames;
  if (!frames) throw EUsage("--frames N is required");

  auto headless = std::make_unique<THeadlessHost>(std::cerr);
  THeadlessHost& host = *headless;
  // Headless, every step is one frame call, so the trace has one line per step.
  TSession session(std::move(headless), {nullptr, trace});
  TScriptPlayer player(host, session, std::move(script.Events));
  for (std::int64_t frame = 0; frame < *frames; ++frame) {
    player.Frame();
    // No use playing on into a file that takes nothing more.
    if (!outputs.Check()) return kExitFailed;
  }
  if (screenshot) {
    const auto png = EncodePng(*session.Form().DXDraw.Surface(), TPngChannels::Rgb);
    screenshot->write(reinterpret_cast<const char*>(png.data()),
                      static_cast<std::streamsize>(png.size()));
  }
  return outputs.Commit() ? kExitPlayed : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  ReportBrokenPipes();
  DiscardOutputsOnSignals();
  TOptions options;
  return RunProgram(MakeCommandLine(options), argc, argv, [&options] {
    try {
      return Run(options);
    } catch (const EScriptError& error) {
      std::cerr << kProgram << ": " << error.what() << '\n';
      return kExitBadInput;
    }
  });
}
