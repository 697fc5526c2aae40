// twinfire-sim: plays the game headless, frame call by frame call, from an
// input script, and writes what happened as a trace and screenshots: the last
// picture, or those of chosen frame calls.
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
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

// An empty `frames` means the count comes from the script's '# frames N' line.
struct TOptions {
  std::optional<std::int64_t> frames;
  std::optional<std::string> input, trace, screenshot;
  // --screenshot-at: the frame calls whose pictures to write, and where.
  std::set<std::int64_t> shot_frames;
  std::string shot_prefix;
};

// "5,20,300": frame-call numbers, in any order.
std::set<std::int64_t> FrameList(const std::string& text) {
  std::set<std::int64_t> frames;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    frames.insert(WholeNumber("--screenshot-at", text.substr(start, comma - start), 0,
                              std::numeric_limits<std::int64_t>::max()));
  frames.insert(WholeNumber("--screenshot-at", text.substr(start), 0,
                            std::numeric_limits<std::int64_t>::max()));
  return frames;
}

// Where the picture of frame call `frame` goes.
std::string ShotPath(const std::string& prefix, std::int64_t frame) {
  return prefix + "-" + std::to_string(frame) + ".png";
}

void WritePng(std::ostream& out, const TSurface& surface) {
  const auto png = EncodePng(surface, TPngChannels::Rgb);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// --screenshot-at takes two values. It has no one-value Take (nullptr); its two-value callback
// receives the frame list and the prefix instead.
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
       {"--screenshot", "OUT.png", "write the last picture as a PNG", KeepIn(options.screenshot)},
       {"--screenshot-at", "FRAME[,FRAME...] PREFIX",
        "write the picture of each frame call listed as PREFIX-FRAME.png", nullptr, false,
        [&options](const std::string& frames, const std::string& prefix) {
          options.shot_frames = FrameList(frames);
          options.shot_prefix = prefix;
        }}});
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
  std::map<std::int64_t, std::ostream*> shots;
  for (const std::int64_t frame : options.shot_frames)
    shots[frame] = outputs.Open("--screenshot-at", ShotPath(options.shot_prefix, frame));
  // Compared once open: the files themselves, whatever their names.
  std::vector<TFileRole> roles = outputs.Roles();
  // The input joins the outputs at the front, so a --trace or screenshot that is the same file as
  // the script is refused before anything is written.
  if (input) roles.insert(roles.begin(), {"--input", *options.input, input->Identity()});
  if (const std::string shared = SharedFile(roles); !shared.empty()) throw EUsage(shared);
  TInputScript script;
  if (input) script = AsScript([&] { return ParseInputScript(input->Stream(), *options.input); });
  // --frames wins over the script's own count.
  const std::optional<std::int64_t> frames = options.frames ? options.frames : script.Frames;
  if (!frames) throw EUsage("--frames N is required");
  // The set is sorted, so rbegin is the largest frame asked for. With 100 frames, a shot at 100 is
  // refused because the calls are 0 to 99.
  if (!shots.empty() && shots.rbegin()->first >= *frames)
    throw EUsage("--screenshot-at " + std::to_string(shots.rbegin()->first) +
                 ": there are frame calls 0 to " + std::to_string(*frames - 1) + " only");

  auto headless = std::make_unique<THeadlessHost>(std::cerr);
  // The reference is taken before ownership moves into the session, because the script player
  // needs the host too.
  THeadlessHost& host = *headless;
  // Headless, every step is one frame call, so the trace has one line per step.
  TSession session(std::move(headless), {nullptr, trace});
  TScriptPlayer player(host, session, std::move(script.Events));
  for (std::int64_t frame = 0; frame < *frames; ++frame) {
    player.Frame();
    // The picture is the one after frame call `frame` has run.
    if (const auto shot = shots.find(frame); shot != shots.end())
      WritePng(*shot->second, *session.Form().DXDraw.Surface());
    // No use playing on into a file that takes nothing more.
    if (!outputs.Check()) return kExitFailed;
  }
  // After the loop; with --frames 0 this is the picture before any frame call.
  if (screenshot) WritePng(*screenshot, *session.Form().DXDraw.Surface());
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
