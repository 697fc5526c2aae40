// The meeting server's decoder: what it reads encodes back to the same bytes, and
// everything else is refused whole.
#include "server/wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The given leading bytes, then `filler` copies of 0x5a. This lets a payload at or one past a
// limit be written as a count.
TBytes Bytes(std::initializer_list<int> head, std::size_t filler = 0) {
  TBytes bytes;
  for (const int b : head) bytes.push_back(static_cast<std::uint8_t>(b));
  bytes.insert(bytes.end(), filler, 0x5a);
  return bytes;
}

// Read says whether DecodeWire must accept the bytes. Name labels the case through SCOPED_TRACE.
struct TDecodeCase {
  std::string Name;
  TBytes Bytes;
  bool Read;
};

// The first byte is the kind, 1 to 7. A join needs role 1 or 2 and exactly 32 more bytes. Joined
// carries a count of 1 or 2. Kinds 3 and 4 end at the kind byte. Signal and relay need 1 byte up
// to their limits. An error needs a known reason and may carry text up to kMaxErrorText.
const std::vector<TDecodeCase> kCases = {
    {"join as host", Bytes({1, 1}, 32), true},
    {"join as joiner", Bytes({1, 2}, 32), true},
    {"join in no role", Bytes({1, 0}, 32), false},
    {"join in a third role", Bytes({1, 3}, 32), false},
    {"join with a short room id", Bytes({1, 1}, 31), false},
    {"join with a long room id", Bytes({1, 1}, 33), false},
    {"joined, alone", Bytes({2, 1}), true},
    {"joined, paired", Bytes({2, 2}), true},
    {"joined by three", Bytes({2, 3}), false},
    {"joined, no count", Bytes({2}), false},
    {"peer arrived", Bytes({3}), true},
    {"peer arrived with more", Bytes({3, 0}), false},
    {"peer left", Bytes({4}), true},
    {"signal", Bytes({5}, 100), true},
    {"signal at its limit", Bytes({5}, kMaxSignal), true},
    {"signal past its limit", Bytes({5}, kMaxSignal + 1), false},
    {"empty signal", Bytes({5}), false},
    {"relay at its limit", Bytes({6}, kMaxRelay), true},
    {"relay past its limit", Bytes({6}, kMaxRelay + 1), false},
    {"empty relay", Bytes({6}), false},
    {"error with text", Bytes({7, 2, 'f', 'u', 'l', 'l'}), true},
    {"error without text", Bytes({7, 8}), true},
    {"error of no known reason", Bytes({7, 11}), false},
    {"error without a reason", Bytes({7}), false},
    {"error with a long text", Bytes({7, 1}, kMaxErrorText + 1), false},
    {"no kind", Bytes({}), false},
    {"kind 0", Bytes({0}), false},
    {"kind 8", Bytes({8, 1}), false},
};

TEST(ServerWire, ReadsExactlyTheMessagesOfTheTable) {
  for (const TDecodeCase& test : kCases) {
    SCOPED_TRACE(test.Name);
    const auto message = DecodeWire(test.Bytes);
    // ASSERT stops at the first case whose acceptance differs from the table, and the trace names
    // it.
    ASSERT_EQ(message.has_value(), test.Read);
    if (message) {
      // Each accepted message must encode back to exactly the bytes it came from. So decoding
      // loses nothing, and no second spelling of a message is read.
      EXPECT_EQ(EncodeWire(*message), test.Bytes);
    }
  }
}

// FromClient is true only for kinds 1, 5 and 6, and false for the other four.
TEST(ServerWire, ClientsSendOnlyJoinSignalAndRelay) {
  for (int kind = 1; kind <= 7; ++kind)
    EXPECT_EQ(FromClient(static_cast<EWireKind>(kind)), kind == 1 || kind == 5 || kind == 6)
        << kind;
}

TEST(ServerWire, AnErrorCarriesItsReasonAndText) {
  // Reasons run 1 to kCloseReasons. Each encoded error must decode to the same reason, with
  // ReasonText of that reason as its payload.
  for (int reason = 1; reason <= static_cast<int>(kCloseReasons); ++reason) {
    const auto why = static_cast<ECloseReason>(reason);
    const auto error = DecodeWire(EncodeError(why));
    ASSERT_TRUE(error) << reason;
    EXPECT_EQ(error->Reason, why);
    EXPECT_EQ(std::string(error->Payload.begin(), error->Payload.end()), ReasonText(why));
  }
}

}  // namespace
