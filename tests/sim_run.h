#pragma once
// Runs twinfire-sim as a program: its standard streams in files, and, where a
// test asks, a file-size limit (a disk that fills up) and its peak memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct TRun {
  int status = -1;  // the raw wait status
  std::string out, err;
  long peak_kib = 0;  // the most memory it held at once
};

struct TRunSetup {
  std::string input = "/dev/null";  // its standard input
  std::string output;               // its standard output; a file of the folder when empty
  int output_descriptor = -1;       // or this descriptor, such as a pipe's
  std::string folder;               // where it runs; the test's own when empty
  std::optional<rlim_t> largest_file;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A twinfire-sim started and not yet waited for.
struct TStarted {
  pid_t pid = -1;
  std::string out, err;  // the files of its standard streams; `out` empty when not caught
};

// Starts twinfire-sim with `args`; what it writes on its standard streams is
// caught in files of `dir`.
inline TStarted StartSim(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         const TRunSetup& setup = {}) {
  TStarted started;
  const bool caught = setup.output_descriptor < 0 && setup.output.empty();
  if (caught) started.out = dir / "stdout";
  const std::string out = caught ? started.out : setup.output;
  started.err = dir / "stderr";
  std::vector<char*> argv{const_cast<char*>(TWINFIRE_SIM)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  started.pid = fork();
  if (started.pid == 0) {
    // Only calls that are safe between fork and exec.
    const int in_fd = open(setup.input.c_str(), O_RDONLY);
    const int out_fd = setup.output_descriptor >= 0
                           ? setup.output_descriptor
                           : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) _exit(125);
    if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(125);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // As a shell in a terminal starts it, whatever the test's own runner ignores.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
      signal(signal_number, SIG_DFL);
    if (setup.largest_file) {
      const rlimit limit{*setup.largest_file, *setup.largest_file};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    }
    execv(TWINFIRE_SIM, argv.data());
    _exit(126);
  }
  return started;
}

inline TRun WaitSim(const TStarted& started) {
  TRun run;
  rusage usage{};
  if (started.pid > 0 && wait4(started.pid, &run.status, 0, &usage) == started.pid)
    run.peak_kib = usage.ru_maxrss;
  if (!started.out.empty()) run.out = Slurp(started.out);
  run.err = Slurp(started.err);
  return run;
}

// Runs twinfire-sim with `args` to its end.
inline TRun RunSim(const std::vector<std::string>& args, const std::filesystem::path& dir,
                   const TRunSetup& setup = {}) {
  return WaitSim(StartSim(args, dir, setup));
}

// An empty folder for the running test, named after it: several builds may run
// these tests on one machine at the same time.
inline std::filesystem::path FreshTestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "twinfire-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                     std::to_string(getpid());
  for (char& c : name)
    if (c == '/') c = '-';
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
