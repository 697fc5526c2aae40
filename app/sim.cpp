// twinfire-sim: plays the game headless, frame call by frame call, from an
// input script, and writes what happened as a trace and a screenshot.
#include <SDL.h>
#include <SDL_image.h>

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
#include "host/headless/headless_host.h"
#include "io/input_file.h"
#include "io/output_set.h"
#include "io/shared_file.h"
#include "replay/input_script.h"
#include "replay/script_player.h"
#include "session/session.h"

namespace {

constexpr char kProgram[] = "twinfire-sim";

struct TOptions {
  std::int64_t frames = 0;
  std::optional<std::string> input, trace, screenshot;
};

TCommandLine MakeCommandLine(TOptions& options) {
  return TCommandLine(
      kProgram, "Plays TwinFire headless, frame call by frame call, from an input script.",
      "Every file is complete when the runner ends, or it is reported and the file as it\n"
      "was before stays. Exit status: 0 played, 1 a file could not be written,\n"
      "2 a bad command line or script.",
      {{"--frames", "N", "run N frame calls, numbered 0 to N-1",
        [&options](const std::string& value) {
          options.frames = WholeNumber("--frames", value, std::numeric_limits<std::int64_t>::max());
        },
        true},
       {"--input", "SCRIPT", "the keys to press (-: standard input); without it, none",
        KeepIn(options.input)},
       {"--trace", "OUT.jsonl", "write one JSON line per frame call (-: standard output)",
        KeepIn(options.trace)},
       {"--screenshot", "OUT.png", "write the last picture as a PNG", KeepIn(options.screenshot)}});
}

// The script's events; a file that cannot be read is a bad script.
std::vector<TScriptEvent> ReadScript(const std::string& path) {
  try {
    TInputFile file(path);
    return ParseInputScript(file.Stream(), path);
  } catch (const EScriptError&) {
    throw;
  } catch (const std::runtime_error& error) {
    throw EScriptError(error.what());
  }
}

// Hands SDL's writes to `out`; a failed write is the stream's to report.
size_t WriteToStream(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto& out = *static_cast<std::ostream*>(context->hidden.unknown.data1);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size * count));
  return out ? count : 0;
}

// A stream that only writes: encoding needs nothing else.
SDL_RWops* WriteOnly(std::ostream& out) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &out;
  stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
  stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return SDL_Unsupported(); };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = WriteToStream;
  stream->close = [](SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
  };
  return stream;
}

void SavePng(const TSurface& surface, std::ostream& out) {
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TColor*>(surface.Row(0)), surface.Width(), surface.Height(), 32,
      surface.Width() * static_cast<int>(sizeof(TColor)), SDL_PIXELFORMAT_RGB888);
  SDL_RWops* stream = image ? WriteOnly(out) : nullptr;
  // The stream is closed, and freed, by the call.
  const bool saved = stream && IMG_SavePNG_RW(image, stream, 1) == 0;
  SDL_FreeSurface(image);
  if (!saved && out)
    throw std::runtime_error(std::string("cannot make the PNG: ") + SDL_GetError());
}

int Run(const TOptions& options) {
  std::vector<TFileRole> roles;
  auto role = [&roles](const char* option, const std::optional<std::string>& path, bool output) {
    if (path) roles.push_back({option, *path, output});
  };
  role("--input", options.input, false);
  role("--trace", options.trace, true);
  role("--screenshot", options.screenshot, true);
  if (const std::string shared = SharedFile(roles); !shared.empty()) throw EUsage(shared);

  std::vector<TScriptEvent> script =
      options.input ? ReadScript(*options.input) : std::vector<TScriptEvent>{};
  TOutputSet outputs(kProgram, std::cerr);
  std::ostream* trace = outputs.Open(options.trace);
  std::ostream* screenshot = outputs.Open(options.screenshot);

  auto headless = std::make_unique<THeadlessHost>(std::cerr);
  THeadlessHost& host = *headless;
  // Headless, every step is one frame call, so the trace has one line per step.
  TSession session(std::move(headless), {nullptr, trace});
  TScriptPlayer player(host, session, std::move(script));
  for (std::int64_t frame = 0; frame < options.frames; ++frame) {
    player.Frame();
    // No use playing on into a file that takes nothing more.
    if (!outputs.Check()) return 1;
  }
  if (screenshot) SavePng(*session.Form().DXDraw.Surface(), *screenshot);
  return outputs.Commit() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  return RunProgram(MakeCommandLine(options), argc, argv, [&options] {
    try {
      return Run(options);
    } catch (const EScriptError& error) {
      std::cerr << kProgram << ": " << error.what() << '\n';
      return 2;
    }
  });
}
