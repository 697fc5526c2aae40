// The command-line reader both programs share: options once each, values,
// whole numbers, --help and --version, and a one-line reason for each refusal.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TParsed {
  std::optional<std::int64_t> frames;
  std::optional<std::string> trace;
};

TCommandLine::EAction Parse(std::vector<const char*> args, TParsed& parsed) {
  const TCommandLine command_line(
      "prog", "Does a thing.", "Exit status: 0.",
      {{"--frames", "N", "how many",
        [&](const std::string& v) { parsed.frames = WholeNumber("--frames", v, 0, 1000); }, true},
       {"--trace", "OUT", "where", [&](const std::string& v) { parsed.trace = v; }}});
  args.insert(args.begin(), "prog");
  return command_line.Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, TakesEachOptionsValue) {
  TParsed parsed;
  EXPECT_EQ(Parse({"--trace", "-", "--frames", "007"}, parsed), TCommandLine::EAction::Run);
  EXPECT_EQ(parsed.frames, 7);
  EXPECT_EQ(parsed.trace, "-");
  // A value that only looks like an option is still the value.
  EXPECT_EQ(Parse({"--frames", "0", "--trace", "--frame"}, parsed), TCommandLine::EAction::Run);
  // Taken because "--frame" names no option; the refusal cases show that a value equal to a known
  // option, including --help, is refused instead.
  EXPECT_EQ(parsed.trace, "--frame");
}

TEST(CommandLine, AValueThatMayBeLeftOutIsTakenOnlyWhereItIsGiven) {
  std::optional<std::string> port;
  bool fast = false;
  // The seventh field marks --host's value as one that may be left out. Given alone or before
  // another option, it yields an empty string; port stays nullopt only when --host is absent.
  const TCommandLine command_line(
      "prog", "Does a thing.", "Exit status: 0.",
      {{"--host", "PORT", "serve", KeepIn(port), false, nullptr, true},
       {"--fast", "", "quickly", [&](const std::string&) { fast = true; }}});
  const struct {
    std::vector<const char*> args;
    std::optional<std::string> port;
  } cases[] = {{{"--host"}, ""},
               {{"--host", "5000"}, "5000"},
               {{"--host", "--fast"}, ""},
               {{"--fast", "--host", "x"}, "x"},
               {{"--fast"}, std::nullopt}};
  for (const auto& c : cases) {
    // Required because one reader serves every case and KeepIn writes only when --host appears;
    // without the reset, the last case would still see "x".
    port.reset();
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "prog");
    EXPECT_EQ(command_line.Parse(static_cast<int>(args.size()), args.data()),
              TCommandLine::EAction::Run);
    EXPECT_EQ(port, c.port) << args.size();
  }
  // The optional value is shown in nested brackets inside the optional option.
  EXPECT_NE(command_line.Help().find("[--host [PORT]]"), std::string::npos) << command_line.Help();
}

TEST(CommandLine, HelpAndVersionEndTheReadingWhereTheyStand) {
  TParsed parsed;
  EXPECT_EQ(Parse({"--help"}, parsed), TCommandLine::EAction::Help);
  // Reading stops at --version, so "--bad" after it is never judged, even though --trace has
  // already taken "x".
  EXPECT_EQ(Parse({"--trace", "x", "--version", "--bad"}, parsed), TCommandLine::EAction::Version);
  // Options are read in order, so the unknown option before --help is refused first.
  EXPECT_THROW(Parse({"--bad", "--help"}, parsed), EUsage);
}

TEST(CommandLine, RefusesWithOneLineThatNamesTheProblem) {
  struct Case {
    std::vector<const char*> args;
    const char* says;
  };
  // The required check holds even with no arguments at all. A word without dashes is reported as
  // an unknown option, and "--frames=1" is not split at '='. The control byte is printed as '?',
  // so the message stays one printable line. A number too large for a 64-bit integer is reported
  // as out of range, like 1001, rather than as not a number.
  const Case cases[] = {
      {{}, "--frames N is required"},
      {{"--trace", "a"}, "--frames N is required"},
      {{"--frames"}, "--frames needs a value"},
      // The value left out before the next option, rather than a file named after it.
      {{"--frames", "0", "--trace", "--frames"}, "--trace needs a value, not the option --frames"},
      {{"--trace", "--help"}, "--trace needs a value, not the option --help"},
      {{"--frames", "--version"}, "--frames needs a value, not the option --version"},
      {{"--frames", "1", "--frames", "1"}, "--frames is given more than once"},
      {{"--frames", "1", "--trace", "a", "--trace", "b"}, "--trace is given more than once"},
      {{"--frames", "1", "extra"}, "unknown option 'extra'"},
      {{"-f", "1"}, "unknown option '-f'"},
      {{"--frames=1"}, "unknown option '--frames=1'"},
      {{"--\x1b[2J"}, "unknown option '--?[2J'"},
      {{"--frames", ""}, "--frames needs a whole number, not ''"},
      {{"--frames", "-0"}, "--frames needs a whole number, not '-0'"},
      {{"--frames", "-3"}, "--frames needs a whole number, not '-3'"},
      {{"--frames", "+3"}, "--frames needs a whole number, not '+3'"},
      {{"--frames", " 3"}, "--frames needs a whole number, not ' 3'"},
      {{"--frames", "3 "}, "--frames needs a whole number, not '3 '"},
      {{"--frames", "0x10"}, "--frames needs a whole number, not '0x10'"},
      {{"--frames", "1001"}, "--frames needs a whole number from 0 to 1000, not '1001'"},
      {{"--frames", "99999999999999999999"},
       "--frames needs a whole number from 0 to 1000, not '99999999999999999999'"},
  };
  // Each case gets a fresh TParsed and reader. what() is compared whole, so a message must carry
  // no trailing newline.
  for (const Case& c : cases) {
    TParsed parsed;
    try {
      Parse(c.args, parsed);
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const EUsage& error) {
      EXPECT_EQ(std::string(error.what()), c.says);
    }
  }
}

// The callbacks can be null when only Help and Version are asked for. The description column is
// the widest name with its value, "--trace OUT" at 11 characters, plus two spaces, after a
// two-space indent: 15 columns. The --help and --version lines are padded to the same column.
TEST(CommandLine, HelpListsEveryOptionAndTheExitStatuses) {
  const TCommandLine command_line("prog", "Does a thing.", "Exit status: 0.",
                                  {{"--frames", "N", "how many", nullptr, true},
                                   {"--trace", "OUT", "where (-: standard output)", nullptr}});
  EXPECT_EQ(command_line.Help(),
            "usage: prog --frames N [--trace OUT]\n"
            "Does a thing.\n"
            "\n"
            "  --frames N   how many\n"
            "  --trace OUT  where (-: standard output)\n"
            "  --help       show this help and exit\n"
            "  --version    show the version and exit\n"
            "\n"
            "Exit status: 0.\n");
  // The version text is spliced in by string-literal concatenation after the program name and a
  // space.
  EXPECT_EQ(command_line.Version(), "prog " TWINFIRE_VERSION "\n");
}

}  // namespace
