#pragma once
// The game's netplay as the entry file sees it: its options, and the side of a session
// they ask for.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "session/session.h"

struct TNetplayOptions {
  std::optional<std::string> listen;  // --host: its port, "" for the default
  std::optional<std::string> join, code;
  std::optional<std::string> server;  // --server: the meeting server's URL
  std::optional<int> input_delay;
};

// The most frames --input-delay may ask for.
constexpr int kMaxNetplayDelay = 6;

std::vector<TOption> NetplayOptions(TNetplayOptions& options);

// A game played over the network: as it ends, it says goodbye and completes the recording.
class TNetplayGameRun {
 public:
  virtual ~TNetplayGameRun() = default;
  // False once the session cannot go on; Problem says why.
  virtual bool Playing() const = 0;
  virtual std::string Problem() const = 0;
};

class TNetplaySide {
 public:
  virtual ~TNetplaySide() = default;
  // From now on, until the run ends (before the session), the frames of `session` are
  // netplay's; `recording` gets the frames both machines agree on, `caption` the
  // window's title.
  virtual std::unique_ptr<TNetplayGameRun> Start(
      TSession& session, TSessionRecording recording,
      std::function<void(const std::string&)> caption) = 0;
};

// The side the options ask for, its socket open and, for a host, its code shown on
// standard error, where all of netplay's lines go; null for a game on one machine.
// Throws EUsage for options that do not go together, std::runtime_error for a socket
// that cannot be opened or a meeting server that cannot be joined.
std::unique_ptr<TNetplaySide> OpenNetplay(const TNetplayOptions& options);
