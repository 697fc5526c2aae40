#pragma once
// The game at its busiest: the whole level, headless, with both planes firing the
// machine gun every frame while they sweep the playfield in opposite directions.
#include <memory>
#include <sstream>

#include "game/form1.h"
#include "host/headless/headless_host.h"
#include "player/player1.h"
#include "player/player2.h"
#include "replay/key_names.h"
#include "session/session.h"

// Past the last timetable row (4400) and long enough for the last jets to leave.
constexpr int kBusiestFrames = 5000;

class TBusiestGame {
 public:
  TBusiestGame() {
    Key(THostEvent::EKind::KeyDown, "X");
    Key(THostEvent::EKind::KeyDown, "Q");
  }

  // Frame `frame` of the level, steered and armed as it goes.
  void Frame(int frame) {
    Arm(*dynamic_cast<Tplayer1*>(form.Game.SpriteEngine[0]));
    Arm(*dynamic_cast<Tplayer2*>(form.Game.SpriteEngine[1]));
    // Across the playfield in 230 frames and up or down it in 220: the two planes
    // go opposite ways and between them cover all of it.
    const bool right = frame / 230 % 2 == 0, up = frame / 220 % 2 == 0;
    Steer(right ? "Right" : "Left", right ? "Left" : "Right");
    Steer(up ? "Up" : "Down", up ? "Down" : "Up");
    Steer(right ? "A" : "D", right ? "D" : "A");
    Steer(up ? "S" : "W", up ? "W" : "S");
    session.Step();
  }

  std::ostringstream errors;
  TSession session{std::make_unique<THeadlessHost>(errors)};
  THeadlessHost& host = static_cast<THeadlessHost&>(session.Host());
  TForm1& form = session.Form();

 private:
  // Machine gun, a weapon level at which it fires every frame, and more ammunition and
  // energy than the level can use up: set again before every frame, as pickups change
  // the weapon and enemies ram the planes.
  template <class TPlane>
  static void Arm(TPlane& plane) {
    plane.Weapon = 2;
    plane.WeaponLevel = 10;
    plane.Ammo = 1'000'000;
    plane.Energy = 1'000'000;
  }
  void Key(THostEvent::EKind kind, const char* name) {
    const TKeyName& key = *FindKeyName(name);
    host.PostKey(kind, key.Code, KeyPosition(key));
  }
  bool Held(const char* name) const { return host.Held(KeyPosition(*FindKeyName(name))); }
  // Holds `on` and lets go of `off` (a key already in that state is left alone).
  void Steer(const char* on, const char* off) {
    if (!Held(on)) Key(THostEvent::EKind::KeyDown, on);
    if (Held(off)) Key(THostEvent::EKind::KeyUp, off);
  }
};
