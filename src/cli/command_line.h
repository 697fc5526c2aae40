#pragma once
// The command line of both programs: options by name, each at most once, each
// followed by its value (or its two values), which is never one of the options;
// --help and --version. What is wrong with a command line is an EUsage: one line on
// standard error and exit status 2.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TOption {
  std::string_view Name;   // "--trace"
  std::string_view Value;  // how the help names its value: "OUT.jsonl"; empty: a switch
                           // without a value (Take gets "")
  std::string_view Help;   // one line
  // Takes the value; throws EUsage when it is not a good one.
  std::function<void(const std::string&)> Take;
  bool Required = false;
  // Instead of Take, for an option followed by two values (Value names both).
  std::function<void(const std::string&, const std::string&)> TakeTwo = nullptr;
  // The value may be left out (Take gets ""): at the end, or before the next option.
  bool ValueOptional = false;
};

class TCommandLine {
 public:
  enum class EAction { Run, Help, Version };

  // `about` follows the usage line in the help, `epilogue` the list of options.
  TCommandLine(std::string_view program, std::string_view about, std::string_view epilogue,
               std::vector<TOption> options);

  // Hands each option its value, in order, up to a --help or --version, which
  // ends the reading.
  EAction Parse(int argc, const char* const* argv) const;
  std::string Help() const;
  std::string Version() const;
  std::string_view Program() const { return program_; }

 private:
  bool IsOption(std::string_view word) const;

  std::string_view program_, about_, epilogue_;
  std::vector<TOption> options_;
};

// A Take for a value kept as it is given, such as a file name.
std::function<void(const std::string&)> KeepIn(std::optional<std::string>& value);

// A count given as an option's value: decimal digits only (no sign, no
// spaces), from `smallest` to `largest`.
std::int64_t WholeNumber(std::string_view option, const std::string& text, std::int64_t smallest,
                         std::int64_t largest);

// How every program of the game ends (the game in its window, in the browser's page,
// the headless runner), and where it says why: each failure is one line
// "PROGRAM: REASON" on standard error. In the browser that is the console, and a
// display that fails is shown on the page too; a Windows game without a console shows
// in a box, at the end, what it wrote there.
//
//   0  played: the window was closed, the page or the runner made its frame calls.
//   1  a file could not be written, or the display could not be opened, failed or went
//      away. The game reports a file that fails at once and plays on without it, and
//      keeps what it wrote to the others, up to the display's end too; the runner stops
//      at once, and every file it was to write stays as it was before.
//   2  a bad command line or (the runner) a bad or unreadable script, before anything
//      is played or written.
//
// An error a frame throws ends nothing: the game shows it, once however often it comes
// back, in its error box and on one line, and plays on.
constexpr int kExitPlayed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;

// The whole of a program's main: reads the command line, then shows the help
// or the version, or calls `run`, whose result is the exit status. A bad
// command line (EUsage, from `run` too) is one line on standard error and
// status 2; any other exception one line and status 1. The help and the version
// go on standard output: status 1 and a line when it cannot be written.
int RunProgram(const TCommandLine& command_line, int argc, const char* const* argv,
               const std::function<int()>& run);
