// Output files: complete or reported, and never emptied before they are complete.
#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/io_platform.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder named after the process and the test, cleared before use in case
// an earlier run left it, and removed afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("twinfire-output-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The whole file as bytes; a file that cannot be opened reads as empty.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(OutputFileTest, TheOldFileStaysWholeUntilTheNewOneIsComplete) {
  const fs::path path = dir / "trace.jsonl";
  // Mode 0640 on the old file, so that the last check can see the replacement keep it.
  std::ofstream(path) << "old\n";
  chmod(path.c_str(), 0640);
  {
    TOutputFile file(path);
    file.Stream() << "new line 1\n";
    // Flush writes the text out, but only into a second file; the target keeps its old contents
    // until Commit.
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Read(path), "old\n");
    EXPECT_EQ(Names().size(), 2u) << "the new text waits beside the old file";
    file.Stream() << "new line 2\n";
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_EQ(Read(path), "new line 1\nnew line 2\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"trace.jsonl"});
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

// Neither file is committed before the block ends: the existing file keeps its text, the new name
// never appears and no second file is left.
TEST_F(OutputFileTest, AFileNeverCommittedLeavesNothingBehind) {
  const fs::path kept = dir / "kept.script";
  std::ofstream(kept) << "0 down A\n";
  {
    TOutputFile replaced(kept), created(dir / "new.jsonl");
    replaced.Stream() << "1 down B\n";
    created.Stream() << "{}\n";
  }
  EXPECT_EQ(Read(kept), "0 down A\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.script"});
}

TEST_F(OutputFileTest, ALinkStaysALinkToTheReplacedFile) {
  std::ofstream(dir / "real") << "old";
  fs::create_symlink("real", dir / "link");
  // Committing through a link writes the file the link names and leaves the link itself in place.
  TOutputFile file((dir / "link").string());
  file.Stream() << "new";
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Read(dir / "real"), "new");
}

TEST_F(OutputFileTest, APipeCannotBeReplacedAndIsWrittenDirectly) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading without waiting, so the pipe already has a reader when TOutputFile opens it
  // for writing.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    TOutputFile file(fifo);
    file.Stream() << "through";
    EXPECT_TRUE(file.Commit());
  }
  char text[16] = {};
  // Seven bytes, all of "through", written straight into the pipe with no second file beside it.
  EXPECT_EQ(read(reader, text, sizeof text), 7);
  close(reader);
  EXPECT_EQ(std::string(text), "through");
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// Set by the SIGUSR1 handler; the main thread waits on it to know the signal was delivered.
std::atomic<bool> interrupted = false;

// Whether thread `thread` of this process waits in a write.
bool Writing(pid_t thread) {
  // On Linux this file starts with the number of the system call the thread is blocked in, or with
  // a word while it runs, so the read then fails and the answer is false.
  std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  return call >> number && number == SYS_write;
}

TEST_F(OutputFileTest, AWriteASignalInterruptsGoesOnWhereItStopped) {
  // A handler without SA_RESTART, as the window's library installs for SIGTERM:
  // a write that waits is cut short by the signal.
  struct sigaction action {
  }, before{};
  // The struct is value-initialised, so sa_flags holds no SA_RESTART and sa_mask is empty.
  action.sa_handler = [](int) { interrupted = true; };
  sigaction(SIGUSR1, &action, &before);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TOutputFile file(fifo);
  // The pipe full already, so that the file's first write waits.
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  std::size_t expected = 0;
  // Non-blocking writes of 4096 bytes until the pipe refuses more; expected counts what already
  // waits in it.
  for (char block[4096] = {}; write(filler, block, sizeof block) > 0;) expected += sizeof block;
  close(filler);
  const std::string text(100000, 'x');
  expected += text.size();

  std::atomic<pid_t> writer_id = 0;
  std::atomic<bool> done = false;
  bool whole = false;
  // The blocking write runs on its own thread so that this one can signal it mid-write and then
  // drain the pipe.
  std::thread writer([&] {
    // The kernel's thread id, which the /proc path needs; the std::thread handle is not it.
    writer_id = static_cast<pid_t>(syscall(SYS_gettid));
    file.Stream() << text;
    whole = file.Commit();
    done = true;
  });
  while (writer_id == 0 || !Writing(writer_id)) std::this_thread::yield();
  // Sent to the writer thread alone, once it has been seen inside write, so the signal cuts that
  // write short.
  pthread_kill(writer.native_handle(), SIGUSR1);
  // Its write has ended when the handler runs; only then is there room again.
  while (!interrupted) std::this_thread::yield();
  std::size_t got = 0;
  char block[65536];
  // Reads without waiting until the pipe is empty, where read gives -1, or has no writer left,
  // where it gives 0.
  auto drain = [&] {
    for (ssize_t count; (count = read(reader, block, sizeof block)) > 0;)
      got += static_cast<std::size_t>(count);
  };
  while (!done) {
    drain();
    pollfd ready{reader, POLLIN, 0};
    // Waits up to 10 ms for more data, so the loop does not spin while the writer is between
    // writes.
    poll(&ready, 1, 10);
  }
  // Collects what the writer wrote after the last drain but before it set done.
  drain();
  writer.join();
  close(reader);
  // Restores the handler that was there before, for the tests that follow.
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(whole) << file.Failure();
  // Only a write that went on after the interruption, with no byte lost or repeated, delivers
  // exactly this many.
  EXPECT_EQ(got, expected);
}

TEST_F(OutputFileTest, ANewFileIsNeverOneThatWasThere) {
  std::ofstream(dir / "taken") << "someone's";
  // A link whose target does not exist: following it would create elsewhere, which the last check
  // rules out.
  fs::create_symlink(dir / "elsewhere", dir / "link");
  for (const char* name : {"taken", "link"}) {
    // Cleared so that an EEXIST left from an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(CreateNew((dir / name).string()), -1) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(Read(dir / "taken"), "someone's");
  EXPECT_FALSE(fs::exists(dir / "elsewhere")) << "a link was followed";
}

TEST_F(OutputFileTest, AFullDeviceIsReportedWithTheSystemsReason) {
  // /dev/full refuses every write with ENOSPC.
  TOutputFile file("/dev/full");
  file.Stream() << std::string(100000, 'x');
  EXPECT_FALSE(file.Flush());
  EXPECT_TRUE(file.Failed());
  // Text after the failure is dropped, and the reason reported stays that of the write that
  // failed.
  file.Stream() << "dropped";
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Failure(), "cannot write '/dev/full': No space left on device");
}

TEST_F(OutputFileTest, WhatCannotBeOpenedSaysWhy) {
  struct Case {
    fs::path path;
    std::string says;
  };
  // A missing parent folder, a folder as the target, and a 300-character name, longer than the
  // system allows for one name.
  const Case cases[] = {
      {dir / "none" / "x.png", "No such file or directory"},
      {dir, "Is a directory"},
      {dir / std::string(300, 'n'), "File name too long"},
  };
  for (const Case& c : cases) {
    try {
      TOutputFile file(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write '" + c.path.string() + "': " + c.says);
    }
  }
  // None of the refused paths leaves a second file in the folder.
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
