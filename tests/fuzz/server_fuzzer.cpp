// libFuzzer: the input is a script for the meeting server's rooms, read a step at a
// time: a byte that names the step and the connection (of six), then the step's own
// bytes: an address for an Open, a 16-bit length and that much message for a Receive,
// a lapse of time for a Tick, which of the program's own steps for a Leave (the peer
// leaves, is dropped as a slow reader, the meeting drains or closes everything).
// Whatever the script, each message the decoder reads encodes back to the same bytes,
// everything the meeting sends decodes, no limit is passed and the meeting knows exactly
// the connections it has not closed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "server/meeting.h"

namespace {

constexpr TMeetingLimits kLimits{.MaxRooms = 3,
                                 .ConnectionsPerAddress = 3,
                                 .RoomsPerAddress = 2,
                                 .QuietMs = 2000,
                                 .MessagesPerSecond = 10,
                                 .MessageBurst = 4};

void Check(bool holds) {
  if (!holds) std::abort();
}

class TScript {
 public:
  explicit TScript(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Done() const { return bytes_.empty(); }
  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const std::uint8_t byte = bytes_[0];
    bytes_ = bytes_.subspan(1);
    return byte;
  }
  std::span<const std::uint8_t> Take(std::size_t size) {
    const auto taken = bytes_.first(std::min(size, bytes_.size()));
    bytes_ = bytes_.subspan(taken.size());
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The peer leaves, is dropped as a slow reader, or the meeting drains or closes all.
void LeaveOrStop(TMeeting& meeting, TConnectionId who, std::uint8_t how,
                 std::set<TConnectionId>& open, TMeetingOutput& out) {
  switch (how % 4) {
    case 0:
      meeting.Leave(who, out);
      open.erase(who);
      break;
    case 1:
      meeting.Drop(who, ECloseReason::Backlog, out);
      open.erase(who);
      break;
    case 2: meeting.Drain(); break;
    case 3:
      meeting.CloseAll(out);
      Check(meeting.Rooms() == 0 && meeting.Connections() == 0);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMeeting meeting(kLimits);
  std::set<TConnectionId> open;
  std::int64_t now_ms = 0;
  TScript script({data, size});
  while (!script.Done()) {
    const std::uint8_t step = script.Byte();
    const TConnectionId who = 1 + (step >> 2) % 6;
    TMeetingOutput out;
    switch (step & 3) {
      case 0:
        meeting.Open(who, "192.0.2." + std::to_string(script.Byte() % 3), now_ms, out);
        open.insert(who);
        break;
      case 1: {
        const std::size_t length = script.Byte() | script.Byte() << 8;
        const auto message = script.Take(length);
        if (const auto read = DecodeWire(message)) {
          const auto again = EncodeWire(*read);
          Check(std::equal(again.begin(), again.end(), message.begin(), message.end()));
        }
        meeting.Receive(who, message, now_ms, out);
        break;
      }
      case 2: LeaveOrStop(meeting, who, script.Byte(), open, out); break;
      case 3:
        now_ms += script.Byte() * 20;
        meeting.Tick(now_ms, out);
        break;
    }
    for (const auto& send : out.Sends) Check(DecodeWire(send.Bytes).has_value());
    for (const auto& close : out.Closes) open.erase(close.Who);
    Check(meeting.Connections() == open.size());
    Check(meeting.Rooms() <= kLimits.MaxRooms);
  }
  return 0;
}
