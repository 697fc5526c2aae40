#pragma once
// Game controllers as the players' own keys. Up to two pads join the players in
// the order they are connected (the first plays `first_player`, the second the
// other one); each pad's stick, d-pad, south button and right trigger become
// the key events and held keys of the keys its player was given, so the game sees
// nothing but keys. A key held by a pad and by the keyboard stays held until both
// let go.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <set>

#include "host/host.h"
#include "host/sdl/pad_keys.h"

class TSdlPads {
 public:
  // Starts SDL's game-controller support (pads already connected announce themselves
  // as events); without it there are simply no pads.
  TSdlPads(int first_player, const TPadKeys& keys);
  ~TSdlPads();
  TSdlPads(const TSdlPads&) = delete;
  TSdlPads& operator=(const TSdlPads&) = delete;

  // Takes in an SDL event; controller events turn into key events for NextEvent
  // (none while the window is in the background: `focused` false lets go of every
  // key the pads hold).
  void Handle(const SDL_Event& sdl, bool focused);
  // The next key event of the pads; false when there is none.
  bool NextEvent(THostEvent& event);
  // Whether a key event of the keyboard goes on to the game: not the release of a
  // key a pad still holds.
  bool PassKeyboard(const THostEvent& event);
  // Adds the keys the pads hold, as the game has been told of them.
  void AddHeld(std::bitset<256>& down) const;

 private:
  struct TPad {
    SDL_GameController* Controller = nullptr;
    SDL_JoystickID Id = -1;
    int Player = 1;
    std::set<std::uint16_t> Held;
  };

  void Connect();
  void Update(bool focused);
  std::set<std::uint16_t> KeysOf(SDL_GameController* pad, int player) const;
  bool HeldElsewhere(std::uint16_t key, const TPad* except) const;

  TPadKeys keys_;
  std::array<TPad, 2> pads_;
  std::set<std::uint16_t> keyboard_held_;
  std::deque<THostEvent> events_;
  bool started_ = false;
};
