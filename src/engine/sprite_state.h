#pragma once
// A sprite engine's state between two frames as a plain value: every sprite's
// fields in list order, the draw order and the serial counter. Saved and
// restored, it lets a game go back to an earlier frame and play on from there.
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

struct TSpriteRecord {
  const std::type_info* Class = nullptr;
  std::uint64_t Serial = 0;
  double X = 0, Y = 0;
  std::int32_t Width = 0, Height = 0, Z = 0;
  std::int32_t Image = -1;  // index in the picture collection; -1: none
  bool PixelExact = false, Killed = false;
  // The values a class derived from TSprite keeps of its own, in the order its game's
  // table of fields gives them; the rest zero.
  std::array<std::int32_t, 8> Own{};

  bool operator==(const TSpriteRecord&) const = default;
};

struct TSpriteEngineState {
  std::vector<TSpriteRecord> Sprites;    // in list order, which is creation order
  std::vector<std::uint32_t> DrawOrder;  // indexes into Sprites, in draw-list order
  std::uint64_t NextSerial = 0;

  bool operator==(const TSpriteEngineState&) const = default;
};
