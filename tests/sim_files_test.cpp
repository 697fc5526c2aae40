// What twinfire-sim does with its files: every output complete or reported,
// none emptied by a refused start or a signal, one file never in two roles, the
// input read in bounded memory, and --help and --version.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim_run.h"

namespace {

namespace fs = std::filesystem;

// In spells a name as a full path inside the test's fresh folder.
class SimFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = FreshTestFolder(); }
  void TearDown() override { fs::remove_all(dir); }

  // In("") gives the folder itself with a separator at its end, which the refused start at 708
  // uses as an output that is a folder.
  std::string In(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // The files of the folder, sorted, without the runner's standard streams.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename();
      if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// The run ended with `status` and said exactly `line` on standard error.
void ExpectEnd(const TRun& run, int status, const std::string& line) {
  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal; stderr: " << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), status) << run.err;
  EXPECT_EQ(run.err, line.empty() ? "" : line + "\n");
}

// Presses X at frame 0, lets go at 3, and has frame 5 unready; tests use it as input or as
// contents that must survive.
constexpr char kScript[] = "0 down X\n3 up X\n5 unready\n";

// /dev/full fails every write with "No space left on device".
TEST_F(SimFiles, AFullDeviceIsReportedAndTheRunnerStopsAtOnce) {
  // Were it not stopped at the first failure, this run would take hours.
  ExpectEnd(RunSim({"--frames", "100000000", "--trace", "/dev/full"}, dir), 1,
            "twinfire-sim: cannot write '/dev/full': No space left on device");
  // The trace is complete all the same when only the picture cannot be written.
  ExpectEnd(RunSim({"--frames", "7", "--trace", In("t.jsonl"), "--screenshot", "/dev/full"}, dir),
            1, "twinfire-sim: cannot write '/dev/full': No space left on device");
  // Seven frame calls give seven trace lines, and the ending "]}\n" shows the last one was written
  // whole.
  const std::string trace = Slurp(dir / "t.jsonl");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 7);
  EXPECT_TRUE(trace.ends_with("]}\n"));
}

TEST_F(SimFiles, AFullDiskLeavesTheOldFilesAsTheyWere) {
  Write("trace.jsonl", "the old trace\n");
  Write("shot.png", "the old picture");
  struct Case {
    const char* option;
    std::string target;
    const char* frames;
    rlim_t disk;  // the room there is for one file
  };
  // A thousand trace lines take far more than 64 KiB; the first picture is a few KiB.
  const Case cases[] = {{"--trace", In("trace.jsonl"), "1000", 64 * 1024},
                        {"--screenshot", In("shot.png"), "1", 1024}};
  for (const Case& c : cases) {
    // largest_file is a limit, of type rlim_t, on how large any file of the run may grow. Writing
    // past it fails with "File too large".
    TRunSetup small_disk;
    small_disk.largest_file = c.disk;
    ExpectEnd(RunSim({"--frames", c.frames, c.option, c.target}, dir, small_disk), 1,
              "twinfire-sim: cannot write '" + c.target + "': File too large");
  }
  // The failed outputs replaced nothing, and Files shows that no partly written file was left
  // beside them.
  EXPECT_EQ(Slurp(dir / "trace.jsonl"), "the old trace\n");
  EXPECT_EQ(Slurp(dir / "shot.png"), "the old picture");
  EXPECT_EQ(Files(), (std::vector<std::string>{"shot.png", "trace.jsonl"}));
}

TEST_F(SimFiles, ARefusedStartEmptiesNoOtherOutput) {
  Write("keep.jsonl", "an earlier trace\n");
  Write("keep.png", "an earlier picture");
  // The screenshot's folder does not exist. keep.jsonl, named first, must not be emptied by the
  // start that fails after it.
  ExpectEnd(
      RunSim({"--frames", "3", "--trace", In("keep.jsonl"), "--screenshot", In("none/x.png")}, dir),
      1, "twinfire-sim: cannot write '" + In("none/x.png") + "': No such file or directory");
  // In("") names the folder itself, so the trace cannot be opened as a file.
  ExpectEnd(RunSim({"--frames", "3", "--screenshot", In("keep.png"), "--trace", In("")}, dir), 1,
            "twinfire-sim: cannot write '" + In("") + "': Is a directory");
  EXPECT_EQ(Slurp(dir / "keep.jsonl"), "an earlier trace\n");
  EXPECT_EQ(Slurp(dir / "keep.png"), "an earlier picture");
  EXPECT_EQ(Files(), (std::vector<std::string>{"keep.jsonl", "keep.png"}));
}

TEST_F(SimFiles, OneFileInTwoRolesIsRefusedBeforeAnythingIsTouched) {
  Write("in.script", kScript);
  Write("old.png", "an earlier picture");
  fs::create_hard_link(dir / "in.script", dir / "hard.script");
  fs::create_directories(dir / "sub");
  struct Case {
    std::vector<std::string> args;
    std::string input;  // the runner's standard input
    std::string says;
  };
  // Files that exist are matched through hard links and ".." spellings. Files not yet created are
  // matched too. In the '-' case, standard input is in.script itself, so '-' and its path are one
  // file.
  const Case cases[] = {
      {{"--input", In("in.script"), "--trace", In("in.script")},
       "/dev/null",
       "--input '" + In("in.script") + "' and --trace '" + In("in.script") + "'"},
      {{"--input", In("sub/../in.script"), "--screenshot", In("./in.script")},
       "/dev/null",
       "--input '" + In("sub/../in.script") + "' and --screenshot '" + In("./in.script") + "'"},
      {{"--input", In("in.script"), "--trace", In("hard.script")},
       "/dev/null",
       "--input '" + In("in.script") + "' and --trace '" + In("hard.script") + "'"},
      {{"--trace", In("old.png"), "--screenshot", In("sub/../old.png")},
       "/dev/null",
       "--trace '" + In("old.png") + "' and --screenshot '" + In("sub/../old.png") + "'"},
      {{"--trace", In("new.x"), "--screenshot", In("sub/../new.x")},
       "/dev/null",
       "--trace '" + In("new.x") + "' and --screenshot '" + In("sub/../new.x") + "'"},
      {{"--input", "-", "--trace", In("in.script")},
       In("in.script"),
       "--input '-' and --trace '" + In("in.script") + "'"},
      // A file not yet created, under spellings that only the folder it runs in tells apart.
      {{"--trace", "x", "--screenshot", "./x"}, "/dev/null", "--trace 'x' and --screenshot './x'"},
      {{"--trace", In("y"), "--screenshot", "y"},
       "/dev/null",
       "--trace '" + In("y") + "' and --screenshot 'y'"},
      {{"--trace", "z", "--screenshot", "../" + dir.filename().string() + "/z"},
       "/dev/null",
       "--trace 'z' and --screenshot '../" + dir.filename().string() + "/z'"},
  };
  // setup.folder makes the relative names of the last three cases resolve inside dir.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--frames", "3"});
    TRunSetup setup;
    setup.input = c.input;
    setup.folder = dir;
    // Status 2 and the message must come before any output is opened, as the checks below confirm.
    ExpectEnd(RunSim(args, dir, setup), 2, "twinfire-sim: " + c.says + " are the same file");
  }
  EXPECT_EQ(Slurp(dir / "in.script"), kScript);
  EXPECT_EQ(Slurp(dir / "old.png"), "an earlier picture");
  // Only what the test made is there: no output file was created.
  EXPECT_EQ(Files(), (std::vector<std::string>{"hard.script", "in.script", "old.png", "sub"}));
}

TEST_F(SimFiles, OnePipeInTwoRolesIsRefused) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // A nonblocking read end lets drain's loop stop when the pipe is empty instead of waiting.
  fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
  ASSERT_EQ(mkfifo(In("fifo").c_str(), 0600), 0);
  // With a reader open, the runner can open the FIFO for writing without waiting.
  const int fifo_reader = open(In("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  // Both pipes read all along, so that a runner that writes into them does not wait.
  std::size_t written = 0;
  auto drain = [&] {
    char block[65536];
    // Reads each until read returns 0 or fails, as it does when the pipe is empty, and adds up
    // what came.
    for (const int reader : {pipe_ends[0], fifo_reader})
      for (ssize_t count; (count = read(reader, block, sizeof block)) > 0;)
        written += static_cast<std::size_t>(count);
  };
  std::atomic<bool> ran = false;
  std::thread reading([&] {
    while (!ran) {
      // Waits at most 10 ms for data and then drains in any case, so `ran` is seen soon after it
      // is set.
      pollfd readers[] = {{pipe_ends[0], POLLIN, 0}, {fifo_reader, POLLIN, 0}};
      poll(readers, 2, 10);
      drain();
    }
  });
  struct Case {
    std::string trace, screenshot;
  };
  // With "-" both outputs are standard output, which is the pipe's write end. In the second case
  // both name the FIFO.
  for (const Case& c : {Case{"-", "-"}, Case{In("fifo"), In("fifo")}}) {
    TRunSetup to_pipe;
    to_pipe.output_descriptor = pipe_ends[1];
    ExpectEnd(
        RunSim({"--frames", "3", "--trace", c.trace, "--screenshot", c.screenshot}, dir, to_pipe),
        2,
        "twinfire-sim: --trace '" + c.trace + "' and --screenshot '" + c.screenshot +
            "' are the same file");
  }
  // The thread stops first, and the last drain picks up anything written after its final pass.
  ran = true;
  reading.join();
  drain();
  EXPECT_EQ(written, 0u) << "a pipe was written";
  close(fifo_reader);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  EXPECT_EQ(Files(), std::vector<std::string>{"fifo"});
}

TEST_F(SimFiles, AReaderThatGoesAwayIsToldAndNothingIsLeftBeside) {
  Write("shot.png", "an earlier picture");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // No reader is left, so a write to the pipe fails with "Broken pipe". The run must still exit
  // with status 1 and its message, not die by the signal.
  close(pipe_ends[0]);
  TRunSetup closed;
  closed.output_descriptor = pipe_ends[1];
  ExpectEnd(
      RunSim({"--frames", "1000", "--trace", "-", "--screenshot", In("shot.png")}, dir, closed), 1,
      "twinfire-sim: cannot write the standard output: Broken pipe");
  close(pipe_ends[1]);
  // The screenshot is never written, so the earlier picture stays.
  EXPECT_EQ(Slurp(dir / "shot.png"), "an earlier picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"shot.png"});
}

TEST_F(SimFiles, SignalsThatEndTheRunnerLeaveTheOldFilesAsTheyWere) {
  // Each signal must end the runner as that signal, with nothing on standard error.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    Write("trace.jsonl", "the old trace\n");
    Write("shot.png", "the old picture");
    const TStarted started = StartSim(
        {"--frames", "1000000000", "--trace", In("trace.jsonl"), "--screenshot", In("shot.png")},
        dir);
    // Both outputs are being written once both their files are there beside them.
    auto writing = [&] {
      const std::vector<std::string> files = Files();
      return std::count_if(files.begin(), files.end(),
                           [](const std::string& name) { return name.ends_with(".part"); }) == 2;
    };
    // Waits until two ".part" files exist. If the runner has already ended, waitpid reaps it and
    // the case fails.
    while (!writing()) {
      int status;
      ASSERT_EQ(waitpid(started.pid, &status, WNOHANG), 0) << "it ended before writing";
      std::this_thread::yield();
    }
    kill(started.pid, signal_number);
    const TRun run = WaitSim(started);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << signal_number << ": " << run.err;
    EXPECT_EQ(WTERMSIG(run.status), signal_number);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Slurp(dir / "trace.jsonl"), "the old trace\n");
    EXPECT_EQ(Slurp(dir / "shot.png"), "the old picture");
    // The ".part" files are gone as well.
    EXPECT_EQ(Files(), (std::vector<std::string>{"shot.png", "trace.jsonl"})) << signal_number;
  }
}

TEST_F(SimFiles, StandardInputAndOutputAndDevicesServeAsFiles) {
  Write("in.script", kScript);
  const std::vector<std::string> play = {"--frames", "9", "--input", In("in.script")};
  std::vector<std::string> to_file = play;
  to_file.insert(to_file.end(), {"--trace", In("file.jsonl")});
  ExpectEnd(RunSim(to_file, dir), 0, "");

  TRunSetup from_stdin;
  from_stdin.input = In("in.script");
  // Script from standard input, trace to standard output, picture to /dev/null. The trace must
  // equal the file written by the run above, byte for byte.
  const TRun piped =
      RunSim({"--frames", "9", "--input", "-", "--trace", "-", "--screenshot", "/dev/null"}, dir,
             from_stdin);
  ExpectEnd(piped, 0, "");
  EXPECT_EQ(piped.out, Slurp(dir / "file.jsonl"));
  // A device keeps nothing to lose: it may take both outputs.
  std::vector<std::string> to_null = play;
  to_null.insert(to_null.end(), {"--trace", "/dev/null", "--screenshot", "/dev/null"});
  ExpectEnd(RunSim(to_null, dir), 0, "");
}

TEST_F(SimFiles, ARecordingsFramesLineSaysHowLongToPlayIt) {
  const struct {
    const char* name;
    const char* script;
    std::vector<std::string> frames;  // the --frames option, if any
    long lines;                       // of the trace; -1: refused
  } cases[] = {
      {"at the end, as recordings write it", "3 down X\n# frames 12\n", {}, 12},
      {"at the start", "# frames 7\n3 down X\n", {}, 7},
      {"the last one counts", "# frames 7\n# frames 4\n", {}, 4},
      {"--frames wins", "# frames 7\n", {"--frames", "3"}, 3},
      {"none", "3 down X\n", {}, -1},
      {"only a comment", "# frames 5 more\n# frames -1\n# frames\n", {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.script", c.script);
    std::vector<std::string> args = {"--input", In("in.script"), "--trace", "-"};
    // Where --frames is given, it comes after --input and --trace.
    args.insert(args.end(), c.frames.begin(), c.frames.end());
    const TRun run = RunSim(args, dir);
    if (c.lines < 0) {
      ExpectEnd(run, 2, "twinfire-sim: --frames N is required");
      EXPECT_EQ(run.out, "");
    } else {
      ExpectEnd(run, 0, "");
      EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines);
    }
  }
}

TEST_F(SimFiles, PicturesOfChosenFramesAreThePicturesOfRunsThatEndThere) {
  Write("in.script", "0 down X\n0 down Q\n40 down Left\n");
  const std::string script = In("in.script");
  // One run writes pictures of frame calls 60 and 7 to "at-60.png" and "at-7.png". The frames need
  // not be in order.
  ExpectEnd(RunSim({"--frames", "90", "--input", script, "--screenshot-at", "60,7", In("at")}, dir),
            0, "");
  for (const char* frame : {"7", "60"}) {
    SCOPED_TRACE(frame);
    const std::string last = In(std::string("last-") + frame + ".png");
    // Frame calls count from 0, so frame 7 is the last call of a run of 8: its final screenshot
    // must match at-7.png.
    const std::string calls = std::to_string(std::stoi(frame) + 1);
    ExpectEnd(RunSim({"--frames", calls, "--input", script, "--screenshot", last}, dir), 0, "");
    EXPECT_EQ(Slurp(In(std::string("at-") + frame + ".png")), Slurp(last));
  }

  // With --frames 10 the calls are 0 to 9, so 10 is refused. A missing prefix and an empty number
  // are refused too. "x" with frame 3 gives x-3.png, which collides with --screenshot.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } refused[] = {
      {{"--frames", "10", "--screenshot-at", "3,10", In("x")},
       "twinfire-sim: --screenshot-at 10: there are frame calls 0 to 9 only"},
      {{"--frames", "10", "--screenshot-at", "3"},
       "twinfire-sim: --screenshot-at needs two values"},
      {{"--frames", "10", "--screenshot-at", "3,", In("x")},
       "twinfire-sim: --screenshot-at needs a whole number, not ''"},
      {{"--frames", "10", "--screenshot", In("x-3.png"), "--screenshot-at", "3", In("x")},
       "twinfire-sim: --screenshot '" + In("x-3.png") + "' and --screenshot-at '" + In("x-3.png") +
           "' are the same file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    const auto before = Files();
    const TRun run = RunSim(c.args, dir);
    // Only the first line of standard error is compared, and the folder must be exactly as before.
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(SimFiles, AnEndlessLineIsRefusedInConstantMemory) {
  // A file of 512 MiB without a line end (sparse: it takes no disk), then a good line.
  {
    std::ofstream(dir / "long.script");
    // resize_file fills the file with zero bytes, so the first line has 512 MiB of zeros and no
    // line end.
    fs::resize_file(dir / "long.script", 512u << 20);
    std::ofstream(dir / "long.script", std::ios::app) << "\n0 down A\n";
  }
  // A run without input gives the baseline for its peak memory.
  const TRun idle = RunSim({"--frames", "0"}, dir);
  ExpectEnd(idle, 0, "");
  for (const std::string& input : {In("long.script"), std::string("/dev/zero")}) {
    const TRun run = RunSim({"--frames", "0", "--input", input}, dir);
    ExpectEnd(run, 2, "twinfire-sim: '" + input + "':1: line longer than 1024 characters");
    // Reading the whole line would take at least its 512 MiB (or all there is).
    EXPECT_LT(run.peak_kib, idle.peak_kib + 8 * 1024) << input;
  }
}

TEST_F(SimFiles, AScriptOfManyShortLinesTakesLittleMemoryForEachEvent) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer the skip leaves the rest of the test unreached.
  GTEST_SKIP() << "AddressSanitizer's own bookkeeping is in every allocation";
#endif
  constexpr int kEvents = 2'000'000;
  {
    std::ofstream script(dir / "many.script", std::ios::binary);
    // Two million short lines of one event each, all at frame 0.
    for (int i = 0; i < kEvents; ++i) script << "0 up X\n";
  }
  const TRun idle = RunSim({"--frames", "1"}, dir);
  ExpectEnd(idle, 0, "");
  const TRun run = RunSim({"--frames", "1", "--input", In("many.script")}, dir);
  ExpectEnd(run, 0, "");
  // Its 16 bytes, and as much again while the list of them grows.
  EXPECT_LT((run.peak_kib - idle.peak_kib) * 1024, 32L * kEvents);
}

TEST_F(SimFiles, HelpAndVersionGoToStandardOutput) {
  const TRun help = RunSim({"--help"}, dir);
  ExpectEnd(help, 0, "");
  for (const char* part : {"usage: twinfire-sim [--frames N] [--input SCRIPT]", "--trace OUT.jsonl",
                           "(-: standard output)", "(-: standard input)", "--version",
                           "Exit status: 0 played, 1 a file could not be written,"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " not in:\n" << help.out;
  // --version is answered even with --frames given, and no frames are played.
  const TRun version = RunSim({"--frames", "3", "--version"}, dir);
  ExpectEnd(version, 0, "");
  // TWINFIRE_VERSION is joined to the literals around it at compile time, so it must be a string
  // literal.
  EXPECT_EQ(version.out, "twinfire-sim " TWINFIRE_VERSION "\n");

  TRunSetup full;
  // With standard output on /dev/full, the help cannot be written, and that is reported with
  // status 1.
  full.output = "/dev/full";
  ExpectEnd(RunSim({"--help"}, dir, full), 1,
            "twinfire-sim: cannot write the standard output: No space left on device");
}

}  // namespace
