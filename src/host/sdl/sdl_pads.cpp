/*
 * Turns up to two game controllers into key events and held keys for the host. Each SDL event goes
 * through Handle, which opens or closes pads as they come and go and then calls Update. Update
 * compares the keys each pad holds now, from KeysOf, with those it held before, and queues KeyDown
 * and KeyUp events that NextEvent hands out in order. Keyboard key events go through PassKeyboard,
 * which records them in keyboard_held_. A key is released only once no pad and not the keyboard
 * holds it.
 */
#include "host/sdl/sdl_pads.h"

#include <algorithm>

namespace {

// A stick pushed less than about a quarter of the way is at rest (worn sticks drift).
constexpr Sint16 kDeadZone = 8000;
// The right trigger fires from half way down.
constexpr Sint16 kTriggerPress = 16384;

THostEvent KeyEvent(THostEvent::EKind kind, std::uint16_t key) {
  THostEvent event;
  event.Kind = kind;
  event.Key = key;
  return event;
}

}  // namespace

// player is 1 or 2, indexing keys_[player - 1]; an action whose key is 0 adds nothing. Example:
// stick y = -9000 is past -8000, so up is held.
std::set<std::uint16_t> TSdlPads::KeysOf(SDL_GameController* pad, int player) const {
  const auto button = [pad](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
  };
  const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  // In the order of each player's keys in keys_: up, down, left, right, fire.
  const bool held[5] = {
      button(SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kDeadZone,
      button(SDL_CONTROLLER_BUTTON_A) ||
          SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPress,
  };
  std::set<std::uint16_t> keys;
  for (int i = 0; i < 5; ++i)
    if (held[i] && keys_[player - 1][i]) keys.insert(keys_[player - 1][i]);
  return keys;
}

TSdlPads::TSdlPads(int first_player, const TPadKeys& keys) : keys_(keys) {
  // SDL_InitSubSystem gives 0 on success; without it started_ stays false and the destructor skips
  // closing.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  pads_[0].Player = first_player;
  // The second pad plays the other player: first_player 1 gives 2, 2 gives 1.
  pads_[1].Player = 3 - first_player;
}

TSdlPads::~TSdlPads() {
  if (!started_) return;
  for (TPad& pad : pads_)
    if (pad.Controller) SDL_GameControllerClose(pad.Controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Window events go on to Update as well, so losing focus lets go of the pads' keys; events of
// other kinds return without an update.
void TSdlPads::Handle(const SDL_Event& sdl, bool focused) {
  switch (sdl.type) {
    case SDL_CONTROLLERDEVICEADDED: Connect(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (TPad& pad : pads_) {
        // Matched by joystick instance id; a slot never opened keeps Id -1.
        if (pad.Id != sdl.cdevice.which) continue;
        SDL_GameControllerClose(pad.Controller);
        pad.Controller = nullptr;
        pad.Id = -1;
      }
      Connect();  // a pad that found no free place before takes the one left
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_WINDOWEVENT: break;
    default: return;
  }
  Update(focused);
}

// Opens each game controller not open yet into the first free slot, stopping once both slots are
// taken. A failed open leaves the slot free for the next index.
void TSdlPads::Connect() {
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    const auto free =
        std::find_if(pads_.begin(), pads_.end(), [](const TPad& pad) { return !pad.Controller; });
    if (free == pads_.end()) return;
    // Skips a device a slot already holds, so a later added event does not open it twice.
    if (std::any_of(pads_.begin(), pads_.end(), [id](const TPad& pad) { return pad.Id == id; }))
      continue;
    free->Controller = SDL_GameControllerOpen(index);
    if (free->Controller) free->Id = id;
  }
}

void TSdlPads::Update(bool focused) {
  using K = THostEvent::EKind;
  for (TPad& pad : pads_) {
    const std::set<std::uint16_t> now =
        focused && pad.Controller ? KeysOf(pad.Controller, pad.Player) : std::set<std::uint16_t>{};
    // Each event is queued only when neither the keyboard nor the other pad holds the key, so two
    // sources on one key give the game one press and one release.
    for (const std::uint16_t key : pad.Held)
      if (!now.count(key) && !HeldElsewhere(key, &pad)) events_.push_back(KeyEvent(K::KeyUp, key));
    for (const std::uint16_t key : now)
      if (!pad.Held.count(key) && !HeldElsewhere(key, &pad))
        events_.push_back(KeyEvent(K::KeyDown, key));
    pad.Held = now;
  }
}

bool TSdlPads::HeldElsewhere(std::uint16_t key, const TPad* except) const {
  return keyboard_held_.count(key) || std::any_of(pads_.begin(), pads_.end(), [&](const TPad& pad) {
           return &pad != except && pad.Held.count(key);
         });
}

bool TSdlPads::NextEvent(THostEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool TSdlPads::PassKeyboard(const THostEvent& event) {
  using K = THostEvent::EKind;
  // Presses always pass; a release passes only when no pad still holds the key.
  if (event.Kind != K::KeyDown && event.Kind != K::KeyUp) return true;
  if (event.Kind == K::KeyDown) {
    keyboard_held_.insert(event.Key);
    return true;
  }
  keyboard_held_.erase(event.Key);
  return !HeldElsewhere(event.Key, nullptr);
}

void TSdlPads::AddHeld(std::bitset<256>& down) const {
  for (const TPad& pad : pads_)
    for (const std::uint16_t key : pad.Held)
      if (key < down.size()) down.set(key);
}
