#include "game/sprite_classes.h"

#include <algorithm>
#include <array>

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

template <class T>
TSpriteClassEntry Entry(const char* name) {
  return {typeid(T), name, ClassOf<T>};
}

const std::array<TSpriteClassEntry, 14> kClasses = {
    Entry<Tplayer1>("Tplayer1"),
    Entry<Tplayer2>("Tplayer2"),
    Entry<TAmmusRaketti>("TAmmusRaketti"),
    Entry<TAmmusKonsu>("TAmmusKonsu"),
    Entry<TEnemyZeppelin>("TEnemyZeppelin"),
    Entry<TEnemyF15>("TEnemyF15"),
    Entry<TEnemyF16>("TEnemyF16"),
    Entry<TEnemyF17>("TEnemyF17"),
    Entry<TEnemyAmmusRaketti>("TEnemyAmmusRaketti"),
    Entry<TEnemyAmmusKonsu>("TEnemyAmmusKonsu"),
    Entry<TTavaraAmmus>("TTavaraAmmus"),
    Entry<TTavaraAse>("TTavaraAse"),
    Entry<TTavaraEnergia>("TTavaraEnergia"),
    Entry<TTavaraAsetaso>("TTavaraAsetaso"),
};

}  // namespace

const TSpriteClassEntry* FindSpriteClass(const std::type_info& type) {
  // Fourteen entries: a walk is as quick as a hash and needs no set-up.
  const auto found =
      std::find_if(kClasses.begin(), kClasses.end(),
                   [&type](const TSpriteClassEntry& entry) { return entry.Type == type; });
  return found == kClasses.end() ? nullptr : &*found;
}

std::string ClassName(const TSprite& sprite) {
  const TSpriteClassEntry* entry = FindSpriteClass(typeid(sprite));
  return entry ? entry->Name : typeid(sprite).name();
}
