#include "host/sdl/sdl_pads.h"

#include <algorithm>

#include "host/key_names.h"

namespace {

// A stick pushed less than about a quarter of the way is at rest (worn sticks drift).
constexpr Sint16 kDeadZone = 8000;
// The right trigger fires from half way down.
constexpr Sint16 kTriggerPress = 16384;

// Each player's keys in the order up, down, left, right, fire.
constexpr std::array<std::array<const char*, 5>, 2> kPlayerKeys = {{
    {"Up", "Down", "Left", "Right", "X"},
    {"W", "S", "A", "D", "Q"},
}};

std::set<std::string_view> KeysOf(SDL_GameController* pad, int player) {
  const auto button = [pad](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
  };
  const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  const bool held[5] = {
      button(SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kDeadZone,
      button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kDeadZone,
      button(SDL_CONTROLLER_BUTTON_A) ||
          SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPress,
  };
  std::set<std::string_view> keys;
  for (int i = 0; i < 5; ++i)
    if (held[i]) keys.insert(FindKeyName(kPlayerKeys[player - 1][i])->Name);
  return keys;
}

THostEvent KeyEvent(THostEvent::EKind kind, std::string_view name) {
  const TKeyName* key = FindKeyName(name);
  THostEvent event;
  event.Kind = kind;
  event.Key = key->Code;
  event.KeyName = key->Name;
  return event;
}

}  // namespace

TSdlPads::TSdlPads(int first_player) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  pads_[0].Player = first_player;
  pads_[1].Player = 3 - first_player;
}

TSdlPads::~TSdlPads() {
  if (!started_) return;
  for (TPad& pad : pads_)
    if (pad.Controller) SDL_GameControllerClose(pad.Controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TSdlPads::Handle(const SDL_Event& sdl, bool focused) {
  switch (sdl.type) {
    case SDL_CONTROLLERDEVICEADDED: Connect(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (TPad& pad : pads_) {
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

void TSdlPads::Connect() {
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    const auto free =
        std::find_if(pads_.begin(), pads_.end(), [](const TPad& pad) { return !pad.Controller; });
    if (free == pads_.end()) return;
    if (std::any_of(pads_.begin(), pads_.end(), [id](const TPad& pad) { return pad.Id == id; }))
      continue;
    free->Controller = SDL_GameControllerOpen(index);
    if (free->Controller) free->Id = id;
  }
}

void TSdlPads::Update(bool focused) {
  using K = THostEvent::EKind;
  for (TPad& pad : pads_) {
    const std::set<std::string_view> now = focused && pad.Controller
                                               ? KeysOf(pad.Controller, pad.Player)
                                               : std::set<std::string_view>{};
    for (const std::string_view name : pad.Held)
      if (!now.count(name) && !HeldElsewhere(name, &pad))
        events_.push_back(KeyEvent(K::KeyUp, name));
    for (const std::string_view name : now)
      if (!pad.Held.count(name) && !HeldElsewhere(name, &pad))
        events_.push_back(KeyEvent(K::KeyDown, name));
    pad.Held = now;
  }
}

bool TSdlPads::HeldElsewhere(std::string_view name, const TPad* except) const {
  return keyboard_held_.count(name) ||
         std::any_of(pads_.begin(), pads_.end(),
                     [&](const TPad& pad) { return &pad != except && pad.Held.count(name); });
}

bool TSdlPads::NextEvent(THostEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool TSdlPads::PassKeyboard(const THostEvent& event) {
  using K = THostEvent::EKind;
  if (event.Kind != K::KeyDown && event.Kind != K::KeyUp) return true;
  if (event.Kind == K::KeyDown) {
    keyboard_held_.insert(event.KeyName);
    return true;
  }
  keyboard_held_.erase(event.KeyName);
  return !HeldElsewhere(event.KeyName, nullptr);
}

void TSdlPads::AddHeld(std::bitset<256>& down) const {
  for (const TPad& pad : pads_)
    for (const std::string_view name : pad.Held) down.set(FindKeyName(name)->Code);
}
