/*
 * Encodes each message as a kind byte followed by its fields at fixed widths, lowest byte first,
 * and decodes with a reader in which any short read marks the whole message as failed.
 * EncodeMessage hands the variant's alternative to its Write overload. DecodeMessage chooses a
 * reader by the first byte, checks each length, enumeration and flag, and accepts the result only
 * if every byte was read. Each Write and its reader must list the same fields in the same order.
 */
#include "netplay/codec.h"

#include <array>
#include <utility>

namespace {

// Little-endian, whatever the machine.
class TWriter {
 public:
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) { Unsigned(value, 2); }
  void U32(std::uint32_t value) { Unsigned(value, 4); }
  void U64(std::uint64_t value) { Unsigned(value, 8); }
  template <std::size_t N>
  void Bytes(const std::array<std::uint8_t, N>& value) {
    bytes_.insert(bytes_.end(), value.begin(), value.end());
  }
  // Moves the buffer out; the writer is empty after.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void Unsigned(std::uint64_t value, int size) {
    // U16(0x1234) appends 0x34, then 0x12.
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

// Each read past the end fails the whole message: `ok` stays false from then on.
class TReader {
 public:
  explicit TReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t Byte() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::uint64_t U64() { return Unsigned(8); }
  template <std::size_t N>
  void Bytes(std::array<std::uint8_t, N>& value) {
    // Take has already moved past the bytes, so they sit just before at_.
    if (!Take(N)) return;
    for (std::size_t i = 0; i < N; ++i) value[i] = bytes_[at_ - N + i];
  }
  std::span<const std::uint8_t> Span(std::size_t size) {
    // On failure an empty span, which callers can loop over with no effect.
    return Take(size) ? bytes_.subspan(at_ - size, size) : std::span<const std::uint8_t>{};
  }
  // Whether every read was within the bytes and they are all read.
  bool Done() const { return ok && at_ == bytes_.size(); }

  bool ok = true;

 private:
  bool Take(std::size_t size) {
    // Checked against what is left rather than as at_ + size, which cannot overflow; at_ moves
    // only while ok, so it never passes the end.
    ok = ok && size <= bytes_.size() - at_;
    if (ok) at_ += size;
    return ok;
  }
  std::uint64_t Unsigned(int size) {
    // A failed read gives 0; the caller learns of the failure from Done.
    if (!Take(static_cast<std::size_t>(size))) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint64_t{bytes_[at_ - size + i]} << (8 * i);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

constexpr std::uint8_t kControlBits = 0x1F;

std::uint8_t ControlsByte(const TPlaneControls& c) {
  // Up is bit 0, Down bit 1, Left bit 2, Right bit 3 and Fire bit 4: Up with Fire is 0x11.
  return static_cast<std::uint8_t>(c.Up | c.Down << 1 | c.Left << 2 | c.Right << 3 | c.Fire << 4);
}

TPlaneControls ControlsOf(std::uint8_t bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

// Shown to the player in a refusal: printable ASCII only.
bool IsVersionText(std::span<const std::uint8_t> text) {
  // Space up to tilde: a newline or an escape byte fails the whole text.
  for (const std::uint8_t c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

void Write(TWriter& out, const TIntro& intro) {
  out.Byte(static_cast<std::uint8_t>(intro.Kind));
  out.U16(intro.Protocol);
  // One byte of length; the reader refuses any above kMaxGameVersion.
  out.Byte(static_cast<std::uint8_t>(intro.Game.size()));
  for (const char c : intro.Game) out.Byte(static_cast<std::uint8_t>(c));
  out.Bytes(intro.Fingerprint);
  out.Bytes(intro.Nonce);
  out.Bytes(intro.Public);
}

void Write(TWriter& out, const TProof& proof) {
  out.Byte(static_cast<std::uint8_t>(EMessage::Proof));
  out.Bytes(proof.Joiner);
  out.Bytes(proof.JoinerKey);
  out.Bytes(proof.Host);
  out.Bytes(proof.Mac);
}

void Write(TWriter& out, const TWelcome& welcome) {
  out.Byte(static_cast<std::uint8_t>(EMessage::Welcome));
  out.Bytes(welcome.Mac);
}

void Write(TWriter& out, const TRefuse& refuse) {
  out.Byte(static_cast<std::uint8_t>(EMessage::Refuse));
  out.Byte(static_cast<std::uint8_t>(refuse.Reason));
}

void Write(TWriter& out, const TInputs& inputs) {
  out.Byte(static_cast<std::uint8_t>(EMessage::Inputs));
  out.U32(inputs.Sequence);
  out.U32(inputs.Received);
  out.U32(inputs.Frame);
  // Written as a byte and read back as int8_t: -3 goes out as 0xFD and comes back as -3.
  out.Byte(static_cast<std::uint8_t>(inputs.Advantage));
  out.Byte(inputs.Pause ? 1 : 0);
  out.U32(inputs.Halt);
  out.U32(inputs.First);
  // One byte of count; the reader refuses any above kMaxInputs.
  out.Byte(static_cast<std::uint8_t>(inputs.Controls.size()));
  for (const TPlaneControls& controls : inputs.Controls) out.Byte(ControlsByte(controls));
  out.U32(inputs.HashFrames);
  out.U64(inputs.Hash);
}

void Write(TWriter& out, const TBye& bye) {
  out.Byte(static_cast<std::uint8_t>(EMessage::Bye));
  out.U32(bye.Sequence);
}

std::optional<TMessage> ReadIntro(TReader& in, EMessage kind) {
  TIntro intro;
  intro.Kind = kind;
  intro.Protocol = in.U16();
  const std::uint8_t size = in.Byte();
  // Checked before reading the text, so a long claimed length is refused at once.
  if (size > kMaxGameVersion) return std::nullopt;
  const auto game = in.Span(size);
  if (!IsVersionText(game)) return std::nullopt;
  intro.Game.assign(game.begin(), game.end());
  in.Bytes(intro.Fingerprint);
  in.Bytes(intro.Nonce);
  in.Bytes(intro.Public);
  return intro;
}

std::optional<TMessage> ReadInputs(TReader& in) {
  TInputs inputs;
  inputs.Sequence = in.U32();
  inputs.Received = in.U32();
  inputs.Frame = in.U32();
  inputs.Advantage = static_cast<std::int8_t>(in.Byte());
  const std::uint8_t pause = in.Byte();
  inputs.Halt = in.U32();
  inputs.First = in.U32();
  const std::uint8_t count = in.Byte();
  // Checked after the fixed fields: had they run past the end, both are zero here and Done fails
  // the message later.
  if (pause > 1 || count > kMaxInputs) return std::nullopt;
  inputs.Pause = pause == 1;
  for (const std::uint8_t bits : in.Span(count)) {
    // Any bit above the five controls, such as 0x20, refuses the message.
    if ((bits & ~kControlBits) != 0) return std::nullopt;
    inputs.Controls.push_back(ControlsOf(bits));
  }
  inputs.HashFrames = in.U32();
  inputs.Hash = in.U64();
  // Frame numbers stay far from wrapping: a game of more than a year is no game.
  constexpr std::uint32_t kFrames = 1u << 31;
  // 2^31 frames at 60 a second last about 414 days.
  if (inputs.First >= kFrames || inputs.Received >= kFrames || inputs.Frame >= kFrames ||
      inputs.Halt >= kFrames || inputs.HashFrames >= kFrames)
    return std::nullopt;
  return inputs;
}

}  // namespace

bool IsSealed(EMessage kind) { return kind == EMessage::Inputs || kind == EMessage::Bye; }

std::vector<std::uint8_t> EncodeMessage(const TMessage& message) {
  TWriter out;
  // Each alternative picks its own Write overload.
  std::visit([&out](const auto& value) { Write(out, value); }, message);
  return out.Take();
}

std::optional<TMessage> DecodeMessage(std::span<const std::uint8_t> bytes) {
  // Empty or oversized input is refused before any read.
  if (bytes.empty() || bytes.size() > kMaxDatagram) return std::nullopt;
  TReader in(bytes);
  // A kind byte that matches no case leaves `message` empty, which is refused below.
  const auto kind = static_cast<EMessage>(in.Byte());
  std::optional<TMessage> message;
  switch (kind) {
    case EMessage::Hello:
    case EMessage::Challenge: message = ReadIntro(in, kind); break;
    case EMessage::Proof: {
      TProof proof;
      in.Bytes(proof.Joiner);
      in.Bytes(proof.JoinerKey);
      in.Bytes(proof.Host);
      in.Bytes(proof.Mac);
      message = proof;
      break;
    }
    case EMessage::Welcome: {
      TWelcome welcome;
      in.Bytes(welcome.Mac);
      message = welcome;
      break;
    }
    case EMessage::Refuse: {
      const std::uint8_t reason = in.Byte();
      // Only reasons 1 to kLastRefusal; a 0, a missing byte or anything higher yields no message.
      if (reason >= 1 && reason <= static_cast<std::uint8_t>(kLastRefusal))
        message = TRefuse{static_cast<ERefusal>(reason)};
      break;
    }
    case EMessage::Inputs: message = ReadInputs(in); break;
    case EMessage::Bye: message = TBye{in.U32()}; break;
  }
  // Trailing bytes fail too: a good Welcome with one byte more is refused.
  if (!message || !in.Done()) return std::nullopt;
  return message;
}
