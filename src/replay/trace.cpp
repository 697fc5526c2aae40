#include "replay/trace.h"

#include <cstdio>
#include <ostream>
#include <string_view>
#include <unordered_map>

#include "enemy/enemy.h"
#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "game/game.h"
#include "game/sprite_classes.h"
#include "pickup/pickups.h"
#include "player/player_fields.h"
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

std::string PlayerFields(const TPlayerFields& p) {
  return Field("weapon", p.Weapon) + Field("weapon_level", p.WeaponLevel) + Field("ammo", p.Ammo) +
         Field("energy", p.Energy) + Field("last_shot", p.LastShot) + Field("ticks", p.Ticks);
}

template <class TJet>
std::string JetFields(const TJet& jet) {
  return Field("dx", jet.Dx) + Field("fire_timer", jet.FireTimer);
}

// The fields of the game's own classes, as `,"name":value` pairs.
std::string Fields(const TSprite& sprite) {
  if (const auto* p = dynamic_cast<const TPlayerFields*>(&sprite)) return PlayerFields(*p);
  std::string fields;
  if (const auto* enemy = dynamic_cast<const TEnemy*>(&sprite))
    fields += Field("energy", enemy->Energy);
  if (const auto* f15 = dynamic_cast<const TEnemyF15*>(&sprite)) fields += JetFields(*f15);
  if (const auto* f16 = dynamic_cast<const TEnemyF16*>(&sprite)) fields += JetFields(*f16);
  if (const auto* f17 = dynamic_cast<const TEnemyF17*>(&sprite)) {
    fields += Field("dx", f17->Dx) + Field("saved_dx", f17->SavedDx) +
              Field("fire_timer", f17->FireTimer) + Field("burst_frames", f17->BurstFrames) +
              Field("shot_phase", f17->ShotPhase);
  }
  if (const auto* ammus = dynamic_cast<const TTavaraAmmus*>(&sprite))
    fields += Field("amount", ammus->Amount());
  if (const auto* energia = dynamic_cast<const TTavaraEnergia*>(&sprite))
    fields += Field("amount", energia->Amount());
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
  std::unordered_map<const TSprite*, std::size_t> index;
  for (std::size_t i = 0; i < engine.Count(); ++i) {
    const TSprite& sprite = *engine[i];
    index[&sprite] = i;
    if (i) line += ',';
    line += "{\"id\":" + std::to_string(sprite.Serial()) +
            ",\"class\":" + JsonString(ClassName(sprite)) + ",\"x\":" + ShortestNumber(sprite.X) +
            ",\"y\":" + ShortestNumber(sprite.Y) + ",\"z\":" + std::to_string(sprite.Z()) +
            Fields(sprite) + "}";
  }
  line += "],\"draw\":[";
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    if (i) line += ',';
    line += std::to_string(index.at(drawn_[i]));
  }
  line += "],\"text\":[";
  // What the frame printed; a call that played no frame printed nothing.
  const std::vector<TPrintedText> none;
  const auto& texts = call.Played ? game_.SpriteEngine.Printed : none;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TPrintedText& text = texts[i];
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(text.Color & 0xFFFFFF));
    if (i) line += ',';
    line += "[" + std::to_string(text.X) + "," + std::to_string(text.Y) + "," + JsonString(hex) +
            "," + JsonString(text.Text) + "]";
  }
  line += "]}\n";
  out_ << line;
  drawn_.clear();
}
