/*
 * Builds one JSON line per frame call from the game's state after the call: its counters, every
 * sprite in engine order with its class's fields, the positions of the sprites drawn during the
 * call, and the texts printed. Draws are collected through the sprite engine's OnDraw hook, which
 * the constructor installs and the destructor clears. FrameDone empties that list after each line,
 * so a line shows only what was drawn since the one before. The line is built whole in a string
 * before it is written.
 */
#include "replay/trace.h"

#include <cstdio>
#include <ostream>
#include <string_view>
#include <unordered_map>

#include "game/game.h"
#include "game/sprite_classes.h"
#include "replay/shortest_number.h"

namespace {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string Field(std::string_view name, std::int32_t value) {
  return ",\"" + std::string(name) + "\":" + std::to_string(value);
}

// The sprite's own values, as its class's table names them, as `,"name":value` pairs.
std::string Fields(const TSprite& sprite) {
  std::string fields;
  if (const TSpriteClassEntry* entry = FindSpriteClass(typeid(sprite)))
    for (const TSpriteField& field : entry->Fields) fields += Field(field.Name, field.Get(sprite));
  return fields;
}

}  // namespace

TTraceWriter::TTraceWriter(std::ostream& out, TGame& game) : out_(out), game_(game) {
  game_.SpriteEngine.OnDraw = [this](const TSprite& sprite) { drawn_.push_back(&sprite); };
}

TTraceWriter::~TTraceWriter() { game_.SpriteEngine.OnDraw = nullptr; }

void TTraceWriter::FrameDone(std::int64_t frame, const TFrameCall& call) {
  const TSpriteEngine& engine = game_.SpriteEngine;
  std::string line = "{\"frame\":" + std::to_string(frame) +
                     ",\"ready\":" + (call.Ready ? "true" : "false") +
                     ",\"ticks\":" + std::to_string(game_.Ticks()) +
                     ",\"next_enemy\":" + std::to_string(game_.NextEnemy()) +
                     ",\"next_pickup\":" + std::to_string(game_.NextPickup()) + ",\"sprites\":[";
  // The place of each sprite in the engine's list, so that the draw list can name sprites by that
  // position.
  std::unordered_map<const TSprite*, std::size_t> index;
  for (std::size_t i = 0; i < engine.Count(); ++i) {
    const TSprite& sprite = *engine[i];
    index[&sprite] = i;
    if (i) line += ',';
    // X and Y go through ShortestNumber, so one double gives one text whichever C++ library built
    // the program.
    line += "{\"id\":" + std::to_string(sprite.Serial()) +
            ",\"class\":" + JsonString(ClassName(sprite)) + ",\"x\":" + ShortestNumber(sprite.X) +
            ",\"y\":" + ShortestNumber(sprite.Y) + ",\"z\":" + std::to_string(sprite.Z()) +
            Fields(sprite) + "}";
  }
  line += "],\"draw\":[";
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    if (i) line += ',';
    // at() needs every sprite drawn during the call to still be among the engine's sprites; for
    // one that is not, it throws std::out_of_range.
    line += std::to_string(index.at(drawn_[i]));
  }
  line += "],\"text\":[";
  // What the frame printed; a call that played no frame printed nothing.
  const std::vector<TPrintedText> none;
  // Binding to the empty local vector lets the loop below run the same way whether or not a frame
  // was played.
  const auto& texts = call.Played ? game_.SpriteEngine.Printed : none;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TPrintedText& text = texts[i];
    char hex[8];
    // Only the low 24 bits of the color are written, as six hex digits: 0xFF102030 becomes
    // "#102030".
    std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(text.Color & 0xFFFFFF));
    if (i) line += ',';
    line += "[" + std::to_string(text.X) + "," + std::to_string(text.Y) + "," + JsonString(hex) +
            "," + JsonString(text.Text) + "]";
  }
  line += "]}\n";
  out_ << line;
  drawn_.clear();
}
