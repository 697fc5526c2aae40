#pragma once
// What two games say to each other, as values. Every field has a fixed size or a
// small bound, so that a datagram of at most kMaxDatagram bytes holds any message.
// The handshake's messages travel in the clear (the proofs in them are MACs under keys
// that need the code and both sides' ephemeral secrets); every later message is sealed
// with the session's key (netplay/keys.h).
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "controls/plane_controls.h"

// Raised whenever the messages or their meaning change: two games speak only the same.
constexpr std::uint16_t kProtocolVersion = 2;
constexpr std::size_t kMaxDatagram = 512;
constexpr std::size_t kMaxGameVersion = 32;
// Inputs in one packet: more than a peer can be ahead of what the other acknowledged.
constexpr std::size_t kMaxInputs = 64;

using TNonce = std::array<std::uint8_t, 32>;
using TDigest = std::array<std::uint8_t, 32>;
using TMac = std::array<std::uint8_t, 32>;
using TPublicKey = std::array<std::uint8_t, 32>;  // X25519

enum class EMessage : std::uint8_t {
  Hello = 1,      // joiner to host: who I am
  Challenge = 2,  // host to joiner: who I am
  Proof = 3,      // joiner to host: I know the code, and here is what you told me
  Welcome = 4,    // host to joiner: so do I
  Refuse = 5,     // host to joiner, unproved: not with you, and why
  Inputs = 6,     // either way, sealed, every frame
  Bye = 7,        // either way, sealed: I am leaving
};

// Hello and Challenge: what must match, a fresh nonce and an ephemeral public key.
struct TIntro {
  EMessage Kind = EMessage::Hello;
  std::uint16_t Protocol = kProtocolVersion;
  std::string Game;       // the game's version, at most kMaxGameVersion bytes
  TDigest Fingerprint{};  // of a short simulated run: the build plays the same game
  TNonce Nonce{};
  TPublicKey Public{};

  bool operator==(const TIntro&) const = default;
};

// The joiner's proof of the code, with its Hello's nonce and key and the challenge's
// nonce sent back: the host keeps nothing of a challenge, and finds it again from these.
struct TProof {
  TNonce Joiner{};
  TPublicKey JoinerKey{};
  TNonce Host{};
  TMac Mac{};

  bool operator==(const TProof&) const = default;
};

// The host's proof of the code.
struct TWelcome {
  TMac Mac{};

  bool operator==(const TWelcome&) const = default;
};

enum class ERefusal : std::uint8_t { Protocol = 1, Game = 2, Fingerprint = 3, Code = 4, Busy = 5 };
constexpr ERefusal kLastRefusal = ERefusal::Busy;

struct TRefuse {
  ERefusal Reason = ERefusal::Busy;

  bool operator==(const TRefuse&) const = default;
};

// Sent every frame: every input of the sender's plane the other has not acknowledged,
// what the sender has of the other's, where the sender is, and its last state hash.
struct TInputs {
  std::uint32_t Sequence = 0;  // of the sender's sealed packets, from 1
  std::uint32_t Received = 0;  // the receiver's inputs the sender has, frames 0 to Received-1
  std::uint32_t Frame = 0;     // the sender's next frame to play
  std::int8_t Advantage = 0;   // Frame less the receiver's frame last heard of, clamped
  bool Pause = false;          // the sender's window has lost the focus
  std::uint32_t Halt = 0;      // 0, or 1 + the frame the sender stops before while paused
  std::uint32_t First = 0;     // the frame of Controls[0]
  std::vector<TPlaneControls> Controls;  // at most kMaxInputs
  std::uint32_t HashFrames = 0;  // 0, or the confirmed frames the hash is of (a multiple of 30)
  std::uint64_t Hash = 0;

  bool operator==(const TInputs&) const = default;
};

struct TBye {
  std::uint32_t Sequence = 0;

  bool operator==(const TBye&) const = default;
};

using TMessage = std::variant<TIntro, TProof, TWelcome, TRefuse, TInputs, TBye>;
