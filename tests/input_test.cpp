// Both players' keys: player 1's polled input states, player 2's key flags,
// and how SDL's keys become the game's key codes.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "host/sdl/sdl_events.h"
#include "host/sdl/sdl_keys.h"

namespace {

using S = TDXInputState;

class Input : public GameTest {
 protected:
  const TDXInputStates& Poll() {
    application.ProcessMessages();
    form.DXInput.Poll();
    return form.DXInput.InputStates;
  }
  std::string Flags() const {
    return form.Nylos2.Text + form.Nalas2.Text + form.Nvasen2.Text + form.Noikea2.Text +
           form.Nammu2.Text;
  }
};

TEST_F(Input, EveryPlayerOneKeySwitchesItsStateAndNothingElse) {
  const struct {
    const char* key;
    S state;
  } cases[] = {
      {"K", S::Up},           {"Up", S::Up},           {"KP8", S::Up},
      {"J", S::Down},         {"Down", S::Down},       {"KP2", S::Down},
      {"H", S::Left},         {"Left", S::Left},       {"KP4", S::Left},
      {"L", S::Right},        {"Right", S::Right},     {"KP6", S::Right},
      {"Z", S::Button1},      {"Space", S::Button1},   {"X", S::Button2},
      {"Return", S::Button2}, {"KPEnter", S::Button2}, {"F2", S::Button9},
  };
  for (const auto& c : cases) {
    Press(c.key);
    TDXInputStates expected;
    expected.Set(c.state);
    EXPECT_EQ(Poll(), expected) << c.key;
    EXPECT_EQ(Flags(), "00000") << c.key;
    Release(c.key);
    EXPECT_TRUE(Poll().Empty()) << c.key;
  }
}

TEST_F(Input, TwoKeysOfOneStateAreOneStateUntilBothAreReleased) {
  Press("Up");
  Press("K");
  EXPECT_TRUE(Poll().Has(S::Up));
  Release("Up");
  EXPECT_TRUE(Poll().Has(S::Up));
  Release("K");
  EXPECT_FALSE(Poll().Has(S::Up));
  // Both Enter keys give one code: releasing one leaves fire on while the other is held.
  Press("Return");
  Press("KPEnter");
  Release("Return");
  EXPECT_TRUE(Poll().Has(S::Button2));
}

TEST_F(Input, PlayerTwoKeysSetTheirFlagsOnlyAndRepeatsChangeNothing) {
  const struct {
    const char* key;
    const char* flags;
  } cases[] = {{"W", "10000"}, {"S", "01000"}, {"A", "00100"}, {"D", "00010"}, {"Q", "00001"}};
  for (const auto& c : cases) {
    Press(c.key);
    Press(c.key);  // a key repeat
    EXPECT_TRUE(Poll().Empty()) << c.key;
    EXPECT_EQ(Flags(), c.flags) << c.key;
    Release(c.key);
    application.ProcessMessages();
    EXPECT_EQ(Flags(), "00000") << c.key;
  }
}

TEST_F(Input, NoKeyCountsWhileTheWindowIsNotInFront) {
  Press("Up");
  host.Foreground = false;
  EXPECT_TRUE(Poll().Empty());
  host.Foreground = true;
  EXPECT_TRUE(Poll().Has(S::Up));
}

TEST_F(Input, TheStoredAssignmentTableHoldsOnlyTheListedRows) {
  const TKeyAssigns& assigns = form.DXInput.Keyboard.Assigns;
  int non_zero_rows = 0;
  for (const auto& row : assigns) non_zero_rows += row != std::array<std::int32_t, 3>{};
  EXPECT_EQ(non_zero_rows, 7);
  EXPECT_EQ(assigns[static_cast<int>(S::Button2)], (std::array<std::int32_t, 3>{0x58, 0x0D, 0}));
  EXPECT_EQ(assigns[static_cast<int>(S::Button9)], (std::array<std::int32_t, 3>{0x71, 0, 0}));
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = 0,
                   Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

TEST(SdlKeys, PositionsAndLayoutKeysGiveTheGamesKeyCodes) {
  const struct {
    SDL_Scancode scancode;
    SDL_Keycode keycode;  // what the layout gives at that position
    Uint16 mod;
    std::uint16_t by_position, by_layout;
    const char* name;
  } cases[] = {
      {SDL_SCANCODE_K, SDLK_k, 0, 0x4B, 0x4B, "K"},
      {SDL_SCANCODE_J, SDLK_j, 0, 0x4A, 0x4A, "J"},
      {SDL_SCANCODE_H, SDLK_h, 0, 0x48, 0x48, "H"},
      {SDL_SCANCODE_L, SDLK_l, 0, 0x4C, 0x4C, "L"},
      {SDL_SCANCODE_UP, SDLK_UP, 0, 0x26, 0x26, "Up"},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0x28, 0x28, "Down"},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x25, 0x25, "Left"},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0x27, 0x27, "Right"},
      // The numeric pad goes by position whatever Num Lock says.
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0x68, 0x68, "KP8"},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 0x62, 0x62, "KP2"},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 0x64, 0x64, "KP4"},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM, 0x66, 0x66, "KP6"},
      {SDL_SCANCODE_X, SDLK_x, 0, 0x58, 0x58, "X"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D, 0x0D, "Return"},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x0D, 0x0D, "KPEnter"},
      {SDL_SCANCODE_Z, SDLK_z, 0, 0x5A, 0x5A, "Z"},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0x20, 0x20, "Space"},
      {SDL_SCANCODE_F2, SDLK_F2, 0, 0x71, 0x71, "F2"},
      // Player 2: Shift, Ctrl, Alt and Caps Lock change nothing.
      {SDL_SCANCODE_W, SDLK_w, KMOD_LSHIFT, 0x57, 0x57, "W"},
      {SDL_SCANCODE_S, SDLK_s, KMOD_CAPS, 0x53, 0x53, "S"},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 0x41, 0x41, "A"},
      {SDL_SCANCODE_D, SDLK_d, KMOD_LALT, 0x44, 0x44, "D"},
      {SDL_SCANCODE_Q, SDLK_q, 0, 0x51, 0x51, "Q"},
      // On a French layout the key at Q's place gives A: player 2 goes by the letter.
      {SDL_SCANCODE_Q, SDLK_a, 0, 0x51, 0x41, "Q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(KeyAtPosition(c.scancode), nullptr);
    EXPECT_EQ(KeyAtPosition(c.scancode)->Code, c.by_position);
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      THostEvent event;
      ASSERT_TRUE(TranslateEvent(KeyEvent(type, c.scancode, c.keycode, c.mod), event));
      EXPECT_EQ(event.Kind,
                type == SDL_KEYDOWN ? THostEvent::EKind::KeyDown : THostEvent::EKind::KeyUp);
      EXPECT_EQ(event.Key, c.by_layout);
      EXPECT_STREQ(event.KeyName, c.name);
    }
  }
  THostEvent event;
  EXPECT_TRUE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, 0, 1), event));
  EXPECT_TRUE(event.Repeat);
  EXPECT_FALSE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), event));
}

TEST(SdlKeys, EveryScriptKeyNameHasItsPlaceOnTheKeyboard) {
  for (const TSdlKey& key : SdlKeys()) {
    EXPECT_EQ(KeyAtPosition(key.Scancode), &key) << key.Name;
    EXPECT_EQ(FindKeyName(key.Name)->Code, key.Code) << key.Name;
    // What SDL itself calls that position, for the keys whose names agree.
    if (std::string_view(key.Name).size() == 1) {
      EXPECT_STREQ(SDL_GetScancodeName(key.Scancode), key.Name);
    }
  }
}

// SDL sends the key-up of every held key when the window loses the focus;
// player 2's flag must follow, or the plane flies on by itself afterwards.
TEST_F(Input, FocusLossReleasesAHeldPlayerTwoKey) {
  THostEvent event;
  ASSERT_TRUE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d), event));
  host.Post(event);
  application.ProcessMessages();
  EXPECT_EQ(form.Noikea2.Text, "1");

  ASSERT_TRUE(TranslateEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_D, SDLK_d), event));
  host.Post(event);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_TRUE(TranslateEvent(focus, event));
  host.Post(event);
  application.ProcessMessages();
  EXPECT_EQ(form.Noikea2.Text, "0");
  EXPECT_FALSE(application.Active());
}

}  // namespace
