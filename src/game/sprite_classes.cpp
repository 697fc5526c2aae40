/*
 * Builds, once, the table of the game's sprite classes, keyed by exact C++ type. The lookups find
 * an entry by typeid; a restored game makes its sprites through the entry's class reference.
 * Saving and loading walk the entry's fields in one shared order, so each value keeps the same
 * slot of a record's Own.
 */
#include "game/sprite_classes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "pickup/pickups.h"
#include "player/player1.h"
#include "player/player2.h"
#include "player/projectiles.h"

namespace {

// Ties a type to its name, its ClassOf maker and its fields. With no fields given, the class saves
// no values of its own.
template <class T>
TSpriteClassEntry Entry(const char* name, TSpriteFields fields = {}) {
  return {typeid(T), name, ClassOf<T>, std::move(fields)};
}

// Both player planes list the same six values. Their order here is their slot order in a saved
// record.
template <class TPlane>
TSpriteFields PlaneFields() {
  return {Field<TPlane>("weapon", &TPlayerFields::Weapon),
          Field<TPlane>("weapon_level", &TPlayerFields::WeaponLevel),
          Field<TPlane>("ammo", &TPlayerFields::Ammo),
          Field<TPlane>("energy", &TPlayerFields::Energy),
          Field<TPlane>("last_shot", &TPlayerFields::LastShot),
          Field<TPlane>("ticks", &TPlayerFields::Ticks)};
}

// F15 and F16 share these three values. F17 lists its own six instead, with extra values placed
// between them.
template <class TJetClass>
TSpriteFields JetFields() {
  return {Field<TJetClass>("energy", &TEnemy::Energy), Field<TJetClass>("dx", &TJet::Dx),
          Field<TJetClass>("fire_timer", &TJet::FireTimer)};
}

std::vector<TSpriteClassEntry> MakeClasses() {
  std::vector<TSpriteClassEntry> classes;
  classes.push_back(Entry<Tplayer1>("Tplayer1", PlaneFields<Tplayer1>()));
  classes.push_back(Entry<Tplayer2>("Tplayer2", PlaneFields<Tplayer2>()));
  classes.push_back(Entry<TAmmusRaketti>("TAmmusRaketti"));
  classes.push_back(Entry<TAmmusKonsu>("TAmmusKonsu"));
  classes.push_back(
      Entry<TEnemyZeppelin>("TEnemyZeppelin", {Field<TEnemyZeppelin>("energy", &TEnemy::Energy)}));
  classes.push_back(Entry<TEnemyF15>("TEnemyF15", JetFields<TEnemyF15>()));
  classes.push_back(Entry<TEnemyF16>("TEnemyF16", JetFields<TEnemyF16>()));
  classes.push_back(Entry<TEnemyF17>(
      "TEnemyF17", {Field<TEnemyF17>("energy", &TEnemy::Energy), Field<TEnemyF17>("dx", &TJet::Dx),
                    Field<TEnemyF17>("saved_dx", &TEnemyF17::SavedDx),
                    Field<TEnemyF17>("fire_timer", &TJet::FireTimer),
                    Field<TEnemyF17>("burst_frames", &TEnemyF17::BurstFrames),
                    Field<TEnemyF17>("shot_phase", &TEnemyF17::ShotPhase)}));
  classes.push_back(Entry<TEnemyAmmusRaketti>(
      "TEnemyAmmusRaketti", {Field<TEnemyAmmusRaketti>("energy", &TEnemy::Energy)}));
  classes.push_back(Entry<TEnemyAmmusKonsu>("TEnemyAmmusKonsu",
                                            {Field<TEnemyAmmusKonsu>("energy", &TEnemy::Energy)}));
  classes.push_back(Entry<TTavaraAmmus>("TTavaraAmmus", {Fixed("amount", &TTavaraAmmus::Amount)}));
  classes.push_back(Entry<TTavaraAse>("TTavaraAse"));
  classes.push_back(
      Entry<TTavaraEnergia>("TTavaraEnergia", {Fixed("amount", &TTavaraEnergia::Amount)}));
  classes.push_back(Entry<TTavaraAsetaso>("TTavaraAsetaso"));
  // Only fields with a Set take a slot, just as SaveOwnFields and LoadOwnFields count them. If any
  // class has more than Own can hold, the whole table fails to build instead of a save writing
  // past the record.
  for (const TSpriteClassEntry& entry : classes) {
    const auto saved = std::count_if(entry.Fields.begin(), entry.Fields.end(),
                                     [](const TSpriteField& field) { return bool(field.Set); });
    if (saved > static_cast<std::ptrdiff_t>(TSpriteRecord{}.Own.size()))
      throw std::logic_error(std::string(entry.Name) + " has more values than a record holds");
  }
  return classes;
}

const std::vector<TSpriteClassEntry>& Classes() {
  // Built on the first call and kept after that, so the pointers that FindSpriteClass returns stay
  // valid. If MakeClasses throws, the next call tries to build the table again.
  static const std::vector<TSpriteClassEntry> classes = MakeClasses();
  return classes;
}

}  // namespace

const TSpriteClassEntry* FindSpriteClass(const std::type_info& type) {
  // Fourteen entries: a walk is as quick as a hash and needs no set-up.
  const auto& classes = Classes();
  // The match is on the exact type: a subclass of a listed class is not found.
  const auto found =
      std::find_if(classes.begin(), classes.end(),
                   [&type](const TSpriteClassEntry& entry) { return entry.Type == type; });
  return found == classes.end() ? nullptr : &*found;
}

const TSpriteClassEntry& SpriteClassOf(const TSprite& sprite) {
  if (const TSpriteClassEntry* entry = FindSpriteClass(typeid(sprite))) return *entry;
  throw std::logic_error(std::string("the sprite class ") + typeid(sprite).name() +
                         " is not in the game's table of classes (src/game/sprite_classes.cpp)");
}

std::string ClassName(const TSprite& sprite) {
  const TSpriteClassEntry* entry = FindSpriteClass(typeid(sprite));
  // The typeid name is whatever the compiler gives, which may be mangled.
  return entry ? entry->Name : typeid(sprite).name();
}

void SaveOwnFields(const TSprite& sprite, TSpriteRecord& record) {
  std::size_t slot = 0;
  for (const TSpriteField& field : SpriteClassOf(sprite).Fields)
    if (field.Set) record.Own[slot++] = field.Get(sprite);
  // The unused slots are set to zero, so two records of equal sprites compare equal whatever the
  // record held before.
  std::fill(record.Own.begin() + static_cast<std::ptrdiff_t>(slot), record.Own.end(), 0);
}

void LoadOwnFields(TSprite& sprite, const TSpriteRecord& record) {
  std::size_t slot = 0;
  // This reads slots in the same order as SaveOwnFields. Inserting a field changes which value
  // every later slot holds.
  for (const TSpriteField& field : SpriteClassOf(sprite).Fields)
    if (field.Set) field.Set(sprite, record.Own[slot++]);
}
