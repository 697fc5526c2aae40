// twinfire-sim given a bad command line or a malformed script: one readable
// line on standard error that names the problem (for a script, the file and
// line), exit status 2, no trace written, and never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_run.h"

namespace {

namespace fs = std::filesystem;

struct TBadRun {
  // Also the test's name suffix through the generator at INSTANTIATE_TEST_SUITE_P, so it must be a
  // valid test name.
  const char* name;
  std::vector<std::string> args;  // "SCRIPT" and "DIR" stand for the case's script and folder
  std::string script;             // written to SCRIPT
  const char* says;               // a piece of the message
};

// "7 down A" is 8 characters and then 2000 spaces, so the line is 2008 characters before its line
// end. That is well past the 1024-character limit the messages name.
const std::string kOverlong = "7 down A" + std::string(2000, ' ') + "\n";
// The embedded '\0' means the script's length is taken from sizeof, less the terminator, and not
// from the first zero byte.
constexpr char kGarbage[] = "0 down A\n\x01\xff\xfe\x1b[2J\0\x7f garbage\n";

// Cases with empty args run "--frames 5 --input SCRIPT", and every run also gets the --trace that
// TraceTwice repeats. "-0" and numbers too large to hold are refused and quoted back. Frame
// numbers start at 0, so 5184000 is one past the frame calls a recording holds, while a "# frames"
// count may reach 5184000 but not 5184001.
const TBadRun kBadRuns[] = {
    {"UnknownOption", {"--frames", "5", "--fast"}, "", "unknown option '--fast'"},
    {"NoFrames", {"--input", "SCRIPT"}, "", "--frames N is required"},
    {"FramesWithoutN", {"--frames"}, "", "--frames needs a value"},
    {"FramesNotANumber", {"--frames", "ten"}, "", "not 'ten'"},
    {"FramesNegative", {"--frames", "-3"}, "", "not '-3'"},
    {"FramesHuge", {"--frames", "99999999999999999999"}, "", "not '99999999999999999999'"},
    {"FramesMinusZero", {"--frames", "-0"}, "", "not '-0'"},
    {"FramesTwice", {"--frames", "5", "--frames", "5"}, "", "--frames is given more than once"},
    {"TraceTwice",
     {"--frames", "5", "--trace", "DIR/other.jsonl"},
     "",
     "--trace is given more than once"},
    // Not the trace, which does not exist either: no file at all.
    {"InputNamedLikeTheTrace",
     {"--frames", "5", "--input", "DIR/none/../trace.jsonl"},
     "",
     "none/../trace.jsonl': No such file or directory"},
    {"OptionForAValue",
     {"--frames", "5", "--input", "--screenshot"},
     "",
     "--input needs a value, not the option --screenshot"},
    {"EndlessLine",
     {"--frames", "5", "--input", "/dev/zero"},
     "",
     "'/dev/zero':1: line longer than 1024 characters"},
    {"ScriptMissing",
     {"--frames", "5", "--input", "DIR/none.script"},
     "",
     "none.script': No such file or directory"},
    {"ScriptIsAFolder", {"--frames", "5", "--input", "DIR"}, "", "': Is a directory"},
    {"GarbageBytes",
     {},
     std::string(kGarbage, sizeof kGarbage - 1),
     ".script':2: '?"
     "???[2J?"
     "?' is not"},
    {"HugeFrame", {}, "99999999999999999999 down A\n", ".script':1: frame number '9999"},
    {"FrameBeyondARecording",
     {},
     "5184000 down A\n",
     ".script':1: frame number '5184000' is too large: a recording holds at most 5184000 frame "
     "calls"},
    {"FramesBeyondARecording",
     {},
     "0 down A\n# frames 5184001\n",
     ".script':2: frame count '5184001' is too large"},
    {"FramesHugeInTheScript",
     {"--input", "SCRIPT"},
     "# frames 99999999999999999999\n",
     ".script':1: frame count '9999"},
    {"NegativeFrame", {}, "-1 down A\n", ".script':1: '-1' is not a frame number"},
    {"MinusZeroFrame", {}, "-0 down A\n", ".script':1: '-0' is not a frame number"},
    {"OverlongLine", {}, "0 down A\n" + kOverlong, ".script':2: line longer than"},
    {"OverlongWord", {}, std::string(900, 'x') + " down A\n", ".script':1: 'xxxxxxxxxx"},
    {"MissingEvent", {}, "# a comment\n\n12\n", ".script':3: missing event"},
    {"MissingKey", {}, "12 down\n", ".script':1: 'down' needs a key name"},
    {"UnknownKey", {}, "1 down A\n2 up A\n3 down Shift\n", ".script':3: unknown key 'Shift'"},
    {"KeyNamesAreCaseSensitive", {}, "3 down a\n", ".script':1: unknown key 'a'"},
    {"UnknownEvent", {}, "3 press A\n", ".script':1: unknown event 'press'"},
    {"ExtraField", {}, "3 unready now\n", ".script':1: unexpected 'now'"},
};

// Lets gtest print a failing parameter by its name instead of a dump of the struct's bytes.
void PrintTo(const TBadRun& bad, std::ostream* out) { *out << bad.name; }

class SimErrorTest : public ::testing::TestWithParam<TBadRun> {
 protected:
  // Each case gets a folder of its own, removed after it.
  void SetUp() override { dir = FreshTestFolder(); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(SimErrorTest, OneLineStatusTwoNoTrace) {
  const TBadRun& bad = GetParam();
  const fs::path script = dir / "bad.script", trace = dir / "trace.jsonl";
  // Written in binary so the bytes reach the file unchanged. It is written even when the case's
  // args do not name SCRIPT, so bad.script is always in the folder.
  std::ofstream(script, std::ios::binary) << bad.script;
  std::vector<std::string> args = bad.args;
  if (args.empty()) args = {"--frames", "5", "--input", "SCRIPT"};
  for (std::string& arg : args) {
    // A "DIR" prefix becomes the folder's path, so "DIR/none.script" becomes "<dir>/none.script".
    if (arg.starts_with("DIR")) arg = dir.string() + arg.substr(3);
    if (arg == "SCRIPT") arg = script.string();
  }
  // The trace goes first, so a later --trace is the second one, and each case can check that no
  // trace was left.
  args.insert(args.begin(), {"--trace", trace.string()});

  const TRun run = RunSim(args, dir);
  // WEXITSTATUS means nothing for a run ended by a signal, so this stops the case.
  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal; stderr: " << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.err;
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  // The first line end must be the last character: exactly one line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
  // char may be signed, so a byte of 0x80 or more is negative and fails the first test as well.
  for (const char c : run.err.substr(0, run.err.size() - 1))
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "unreadable byte " << int(c) << " in: " << run.err;
  EXPECT_TRUE(run.err.starts_with("twinfire-sim: ")) << run.err;
  EXPECT_NE(run.err.find(bad.says), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(trace)) << "a trace was written";
  // Only the script and the runner's two captured streams may be in the folder: no trace and no
  // partial file beside it.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bad.script", "stderr", "stdout"}));
}

INSTANTIATE_TEST_SUITE_P(BadInput, SimErrorTest, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
