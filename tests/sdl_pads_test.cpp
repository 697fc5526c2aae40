// Gamepads as the players' keys, driven through SDL's virtual joysticks (no
// hardware, no display): what each control presses, holding, releasing, two
// pads and the keyboard at once, and a pad pulled out mid-press.
#include "host/sdl/sdl_pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/key_assigns.h"
#include "replay/key_names.h"

namespace {

// SDL's virtual game controller: buttons a, b, x, y, back, guide, start, the stick
// buttons, the shoulders, then up, down, left, right; axes left x, left y, right x,
// right y, left trigger, right trigger.
constexpr int kA = 0, kUp = 11, kDown = 12, kLeft = 13, kRight = 14;
constexpr int kStickX = 0, kStickY = 1, kTrigger = 5;

class TVirtualPad {
 public:
  TVirtualPad()
      : index_(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0)),
        joystick_(SDL_JoystickOpen(index_)) {}
  ~TVirtualPad() { Unplug(); }
  void Button(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
  void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  int index_;
  SDL_Joystick* joystick_;
};

// The script name of a key the pads press (the first of its code).
std::string Name(std::uint16_t code) {
  for (const TKeyName& key : KeyNames())
    if (key.Code == code) return key.Name;
  return "?";
}

class SdlPads : public ::testing::Test {
 protected:
  // What the pads tell the game after SDL's pending events, as script-like lines.
  std::vector<std::string> Events(bool focused = true) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) pads->Handle(sdl, focused);
    std::vector<std::string> lines;
    THostEvent event;
    while (pads->NextEvent(event)) {
      const bool down = event.Kind == THostEvent::EKind::KeyDown;
      lines.push_back(std::string(down ? "down " : "up ") + Name(event.Key));
    }
    return lines;
  }
  std::vector<std::string> Held() const {
    std::bitset<256> down;
    pads->AddHeld(down);
    std::vector<std::string> names;
    for (std::size_t code = 0; code < down.size(); ++code)
      if (down[code]) names.push_back(Name(static_cast<std::uint16_t>(code)));
    std::sort(names.begin(), names.end());
    return names;
  }
  // A key event of the keyboard; whether it goes on to the game.
  bool Keyboard(THostEvent::EKind kind, const char* name) {
    THostEvent event;
    event.Kind = kind;
    event.Key = FindKeyName(name)->Code;
    return pads->PassKeyboard(event);
  }

  void Start(int first_player) {
    pads.emplace(first_player, PlayerKeys);
    Events();
  }

  std::optional<TSdlPads> pads;
};

using Lines = std::vector<std::string>;

struct TControl {
  const char* What;
  int Button = -1, Axis = -1;
  Sint16 Value = 0;
  const char* Player1;  // the key it holds for each player, "" for none
  const char* Player2;
};

TEST_F(SdlPads, EachControlHoldsItsPlayersKeyUntilLetGo) {
  const TControl controls[] = {
      {"d-pad up", kUp, -1, 0, "Up", "W"},
      {"d-pad down", kDown, -1, 0, "Down", "S"},
      {"d-pad left", kLeft, -1, 0, "Left", "A"},
      {"d-pad right", kRight, -1, 0, "Right", "D"},
      {"south button", kA, -1, 0, "X", "Q"},
      {"stick up", -1, kStickY, -32768, "Up", "W"},
      {"stick down", -1, kStickY, 32767, "Down", "S"},
      {"stick left", -1, kStickX, -20000, "Left", "A"},
      {"stick right", -1, kStickX, 20000, "Right", "D"},
      {"stick inside the dead zone", -1, kStickX, 6000, "", ""},
      {"right trigger", -1, kTrigger, 32767, "X", "Q"},
      {"right trigger touched", -1, kTrigger, -20000, "", ""},
  };
  for (const int player : {1, 2}) {
    Start(player);
    TVirtualPad pad;
    for (const TControl& c : controls) {
      const std::string key = player == 1 ? c.Player1 : c.Player2;
      const auto push = [&](bool on) {
        if (c.Button >= 0)
          pad.Button(c.Button, on);
        else
          pad.Axis(c.Axis, on ? c.Value : (c.Axis == kTrigger ? -32768 : 0));
      };
      push(true);
      EXPECT_EQ(Events(), key.empty() ? Lines{} : Lines{"down " + key}) << c.What;
      EXPECT_EQ(Held(), key.empty() ? Lines{} : Lines{key}) << c.What;
      push(true);  // held on: nothing new
      EXPECT_EQ(Events(), Lines{}) << c.What;
      push(false);
      EXPECT_EQ(Events(), key.empty() ? Lines{} : Lines{"up " + key}) << c.What;
      EXPECT_EQ(Held(), Lines{}) << c.What;
    }
  }
}

TEST_F(SdlPads, TwoPadsPlayOnePlayerEachInTheOrderTheyCameBesideTheKeyboard) {
  Start(1);
  TVirtualPad first, second;
  first.Button(kA, true);
  second.Button(kA, true);
  second.Button(kLeft, true);
  EXPECT_EQ(Events(), (Lines{"down X", "down A", "down Q"}));
  EXPECT_EQ(Held(), (Lines{"A", "Q", "X"}));

  // The keyboard holds player 1's fire as well: it stays held until both let go.
  EXPECT_TRUE(Keyboard(THostEvent::EKind::KeyDown, "X"));
  first.Button(kA, false);
  EXPECT_EQ(Events(), Lines{});
  EXPECT_TRUE(Keyboard(THostEvent::EKind::KeyUp, "X"));
  // And the other way round: the keyboard lets go first.
  EXPECT_TRUE(Keyboard(THostEvent::EKind::KeyDown, "Q"));
  EXPECT_FALSE(Keyboard(THostEvent::EKind::KeyUp, "Q"));
  second.Button(kA, false);
  EXPECT_EQ(Events(), Lines{"up Q"});
  EXPECT_EQ(Held(), Lines{"A"});
}

TEST_F(SdlPads, WithTheFirstPadOnPlayerTwoTheSecondPlaysPlayerOne) {
  Start(2);
  TVirtualPad first, second;
  first.Button(kUp, true);
  second.Button(kUp, true);
  EXPECT_EQ(Events(), (Lines{"down W", "down Up"}));
}

TEST_F(SdlPads, APadPulledOutMidPressLeavesNothingHeldAndTheNextOneTakesItsPlace) {
  Start(1);
  auto first = std::make_unique<TVirtualPad>();
  TVirtualPad second;
  first->Button(kA, true);
  first->Axis(kStickY, -32768);
  EXPECT_EQ(Events(), (Lines{"down Up", "down X"}));
  first.reset();
  EXPECT_EQ(Events(), (Lines{"up Up", "up X"}));
  EXPECT_EQ(Held(), Lines{});

  TVirtualPad again;  // plugged in again, it plays player 1 once more
  again.Button(kRight, true);
  second.Button(kRight, true);
  EXPECT_EQ(Events(), (Lines{"down Right", "down D"}));
}

TEST_F(SdlPads, AWindowInTheBackgroundGetsNothingFromThePads) {
  Start(1);
  TVirtualPad pad;
  pad.Button(kA, true);
  EXPECT_EQ(Events(), Lines{"down X"});
  pad.Button(kDown, true);
  EXPECT_EQ(Events(false), Lines{"up X"});
  EXPECT_EQ(Held(), Lines{});
  pad.Button(kDown, false);
  EXPECT_EQ(Events(true), Lines{"down X"});
}

}  // namespace
