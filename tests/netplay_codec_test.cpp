// The messages two games exchange: each comes back from its bytes as it was, and bytes
// that are not exactly one well-formed message come back as nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netplay/codec.h"

namespace {

// Sets every field to a value of its own, so a dropped or swapped field fails the round trip; the
// middle control is all released.
TInputs SomeInputs() {
  TInputs inputs;
  inputs.Sequence = 77;
  inputs.Received = 1234;
  inputs.Frame = 1240;
  inputs.Advantage = -3;
  inputs.Pause = true;
  inputs.Halt = 1241;
  inputs.First = 1230;
  inputs.Controls = {{true, false, false, true, true}, {}, {false, true, true, false, false}};
  inputs.HashFrames = 1230;
  inputs.Hash = 0x0123456789ABCDEFull;
  return inputs;
}

// Each byte array gets its own fill byte, so a mix-up between them shows.
TIntro SomeIntro(EMessage kind) {
  TIntro intro;
  intro.Kind = kind;
  intro.Game = "1.0.0";
  intro.Fingerprint.fill(0xA5);
  intro.Nonce.fill(0x5A);
  intro.Public.fill(0x3C);
  return intro;
}

// Covers each message kind, the fullest inputs (kMaxInputs controls all pressed) and empty ones,
// and checks that each encoding fits kMaxDatagram.
TEST(NetplayCodec, EveryMessageComesBackAsItWas) {
  TProof proof;
  proof.Joiner.fill(0x11);
  proof.JoinerKey.fill(0x22);
  proof.Host.fill(0x33);
  proof.Mac.fill(0x42);
  TWelcome welcome;
  welcome.Mac.fill(0x24);
  TInputs full = SomeInputs();
  full.Controls.assign(kMaxInputs, TPlaneControls{true, true, true, true, true});
  for (const TMessage& message : std::vector<TMessage>{
           SomeIntro(EMessage::Hello), SomeIntro(EMessage::Challenge), proof, welcome,
           TRefuse{ERefusal::Fingerprint}, SomeInputs(), full, TInputs{}, TBye{9}}) {
    const auto bytes = EncodeMessage(message);
    ASSERT_LE(bytes.size(), kMaxDatagram);
    const auto decoded = DecodeMessage(bytes);
    // Byte 0 of an encoding is its kind, printed to tell the failing message.
    ASSERT_TRUE(decoded.has_value()) << "kind " << int{bytes[0]};
    EXPECT_TRUE(*decoded == message) << "kind " << int{bytes[0]};
  }
}

// One malformed case: a name for the test's label, the change made to the encoded bytes, and the
// message encoded first, by default SomeInputs().
struct TRejection {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> spoil;
  TMessage message = SomeInputs();
};

// Offsets in an encoded TInputs: kind 0, sequence 1, received 5, frame 9, advantage 13,
// pause 14, halt 15, first 19, count 23, controls 24.
constexpr std::size_t kPause = 14, kFirst = 19, kCount = 23, kControls = 24;

class NetplayCodecRejects : public ::testing::TestWithParam<TRejection> {};

// Each case encodes its message, spoils the bytes, and expects DecodeMessage to give nothing.
TEST_P(NetplayCodecRejects, BytesThatAreNoMessage) {
  auto bytes = EncodeMessage(GetParam().message);
  GetParam().spoil(bytes);
  EXPECT_FALSE(DecodeMessage(bytes).has_value()) << GetParam().name;
}

// Resizing to kCount keeps bytes 0 to 22 and drops the count; 200 controls are claimed where three
// were sent; 0x20 is a sixth bit, past the five controls; and the first frame's last byte becomes
// 0x80.
INSTANTIATE_TEST_SUITE_P(
    Table, NetplayCodecRejects,
    ::testing::Values(
        TRejection{"empty", [](auto& b) { b.clear(); }},
        TRejection{"unknown_kind", [](auto& b) { b[0] = 0; }},
        TRejection{"kind_past_the_last", [](auto& b) { b[0] = 8; }},
        TRejection{"cut_short", [](auto& b) { b.pop_back(); }},
        TRejection{"cut_in_the_header", [](auto& b) { b.resize(kCount); }},
        TRejection{"a_byte_after_it", [](auto& b) { b.push_back(0); }},
        TRejection{"pause_neither_0_nor_1", [](auto& b) { b[kPause] = 2; }},
        TRejection{"more_inputs_than_allowed", [](auto& b) { b[kCount] = kMaxInputs + 1; }},
        TRejection{"more_inputs_than_sent", [](auto& b) { b[kCount] = 200; }},
        TRejection{"a_control_bit_that_is_none", [](auto& b) { b[kControls] |= 0x20; }},
        TRejection{"a_frame_near_wrapping", [](auto& b) { b[kFirst + 3] = 0x80; }},
        TRejection{"longer_than_a_datagram", [](auto& b) { b.resize(kMaxDatagram + 1, 0); }},
        TRejection{"refusal_0", [](auto& b) { b[1] = 0; }, TRefuse{}},
        TRejection{"refusal_past_the_last", [](auto& b) { b[1] = 6; }, TRefuse{}},
        TRejection{"proof_cut_short", [](auto& b) { b.pop_back(); }, TProof{}},
        TRejection{"welcome_cut_short", [](auto& b) { b.pop_back(); }, TWelcome{}},
        TRejection{"intro_without_its_key", [](auto& b) { b.erase(b.end() - 32, b.end()); },
                   SomeIntro(EMessage::Hello)},
        TRejection{"version_longer_than_allowed",
                   [](auto& b) {
                     // Byte 3 is the version's length, and its text starts at byte 4.
                     b[3] = kMaxGameVersion + 1;
                     // The five characters sent plus kMaxGameVersion + 1 - 5 of 'x' make the text
                     // as long as byte 3 says, so only the limit is broken.
                     b.insert(b.begin() + 4, kMaxGameVersion + 1 - 5, 'x');
                   },
                   SomeIntro(EMessage::Hello)},
        TRejection{"version_longer_than_sent", [](auto& b) { b[3] = 30; },
                   SomeIntro(EMessage::Challenge)},
        TRejection{"version_not_printable", [](auto& b) { b[4] = '\n'; },
                   SomeIntro(EMessage::Hello)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
