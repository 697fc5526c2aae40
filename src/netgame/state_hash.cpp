/*
 * Hashes a game's state with libsodium's generic hash, feeding each sprite's fields and then the
 * engine's counters in a fixed order and at fixed little-endian widths, so that machines holding
 * the same state feed the same bytes. THasher is built first (which starts libsodium), fed through
 * State, then read once through Final. StateHash asks for eight bytes and packs them into an
 * integer. DeterminismFingerprint steps a fresh standalone game for kFingerprintFrames frames of
 * scripted input, saves its state and hashes it to the full width of a TDigest.
 */
#include "netgame/state_hash.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "game/sprite_classes.h"
#include "game/standalone_game.h"

namespace {

class THasher {
 public:
  explicit THasher(std::size_t size) {
    // A repeat call of sodium_init returns 1 and passes; only a negative result throws.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // No key: the hash depends on the fed bytes alone, and its length is `size`.
    crypto_generichash_init(&state_, nullptr, 0, size);
  }
  void Unsigned(std::uint64_t value) {
    std::uint8_t bytes[8];
    // Lowest byte first whatever the machine's byte order, e.g. 0x0102 feeds 02 01 then six zeros.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    crypto_generichash_update(&state_, bytes, sizeof bytes);
  }
  // Through uint32_t the value is zero-extended: -1 feeds FF FF FF FF and then four zero bytes.
  void Signed(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value)); }
  // Through memcpy rather than std::bit_cast, which the browser build's library lacks.
  void Double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Unsigned(bits);
  }
  void Text(std::string_view text) {
    // The length goes before the bytes, so that "ab" then "c" and "a" then "bc" feed different
    // bytes.
    Unsigned(text.size());
    crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size());
  }
  void State(const TGameState& state) {
    const TSpriteEngineState& engine = state.Sprites;
    Unsigned(engine.Sprites.size());
    for (const TSpriteRecord& sprite : engine.Sprites) {
      // The class's table name when it has one, otherwise the type's runtime name, and an empty
      // text for a sprite with no class.
      const TSpriteClassEntry* entry = sprite.Class ? FindSpriteClass(*sprite.Class) : nullptr;
      Text(entry ? entry->Name : sprite.Class ? sprite.Class->name() : "");
      Unsigned(sprite.Serial);
      Double(sprite.X);
      Double(sprite.Y);
      for (const std::int32_t value : {sprite.Width, sprite.Height, sprite.Z, sprite.Image})
        Signed(value);
      // Two flags in one value: PixelExact in bit 0 and Killed in bit 1, so a killed, pixel-exact
      // sprite feeds 3.
      Unsigned(std::uint64_t{sprite.PixelExact} | std::uint64_t{sprite.Killed} << 1);
      for (const std::int32_t value : sprite.Own) Signed(value);
    }
    Unsigned(engine.DrawOrder.size());
    for (const std::uint32_t index : engine.DrawOrder) Unsigned(index);
    Unsigned(engine.NextSerial);
    for (const std::int32_t value : {state.NextEnemy, state.NextPickup, state.Ticks}) Signed(value);
  }
  void Final(std::uint8_t* out, std::size_t size) { crypto_generichash_final(&state_, out, size); }

 private:
  crypto_generichash_state state_;
};

constexpr int kFingerprintFrames = 600;

// Both planes sweep, turn and fire in bursts: enough to move, shoot and collide.
TFrameInput FingerprintInput(int frame) {
  // The phase moves every 40 frames through four values: frames 0 to 39 are phase 0, 40 to 79
  // phase 1, and frame 160 is phase 0 again.
  const int phase = frame / 40 % 4;
  const bool fire = frame % 7 < 4;
  // At each frame the two planes hold different directions, and exactly one of them fires: the
  // first on frames whose remainder by 7 is 0 to 3, the second on the other three.
  return {{phase == 0, phase == 2, phase == 1, phase == 3, fire},
          {phase == 2, phase == 0, phase == 3, phase == 1, !fire}};
}

}  // namespace

std::uint64_t StateHash(const TGameState& state) {
  THasher hasher(sizeof(std::uint64_t));
  hasher.State(state);
  std::uint8_t bytes[8];
  hasher.Final(bytes, sizeof bytes);
  std::uint64_t hash = 0;
  // The digest's bytes are read lowest first, as THasher feeds them.
  for (int i = 0; i < 8; ++i) hash |= std::uint64_t{bytes[i]} << (8 * i);
  return hash;
}

TDigest DeterminismFingerprint() {
  TStandaloneGame game;
  for (int frame = 0; frame < kFingerprintFrames; ++frame) game.Game.Step(FingerprintInput(frame));
  TGameState state;
  game.Game.Save(state);
  // The full width of the digest, unlike StateHash's eight bytes.
  THasher hasher(std::tuple_size_v<TDigest>);
  hasher.State(state);
  TDigest digest;
  hasher.Final(digest.data(), digest.size());
  return digest;
}
