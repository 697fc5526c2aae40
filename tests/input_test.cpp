// Both players' keys: player 1's polled input states, player 2's key flags,
// and how SDL's keys become the game's key codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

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
    std::string flags;
    for (const bool flag : {form.Nylos2, form.Nalas2, form.Nvasen2, form.Noikea2, form.Nammu2})
      flags += flag ? '1' : '0';
    return flags;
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

constexpr SDL_Keycode Char(char32_t c) { return static_cast<SDL_Keycode>(c); }

// A press and a release of one key under one layout, as the window's key messages.
TEST(SdlKeys, AKeyGivesItsLayoutsLatinLetterOrDigitElseTheUsKeyAtItsPlace) {
  const struct {
    const char* layout;
    SDL_Scancode scancode;
    SDL_Keycode keycode;  // what the layout gives at that position
    Uint16 mod;
    std::uint16_t code;  // 0: the game has no use for the key
  } cases[] = {
      // Player 1's keys, which a recording must see too.
      {"us", SDL_SCANCODE_K, SDLK_k, 0, 0x4B},
      {"us", SDL_SCANCODE_J, SDLK_j, 0, 0x4A},
      {"us", SDL_SCANCODE_H, SDLK_h, 0, 0x48},
      {"us", SDL_SCANCODE_L, SDLK_l, 0, 0x4C},
      {"us", SDL_SCANCODE_X, SDLK_x, 0, 0x58},
      {"us", SDL_SCANCODE_Z, SDLK_z, 0, 0x5A},
      {"us", SDL_SCANCODE_UP, SDLK_UP, 0, 0x26},
      {"us", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0x28},
      {"us", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x25},
      {"us", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0x27},
      // The numeric pad goes by position whatever Num Lock says.
      {"us", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0x68},
      {"us", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 0x62},
      {"us", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 0x64},
      {"us", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM, 0x66},
      {"us", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D},
      {"us", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x0D},
      {"us", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0x20},
      {"us", SDL_SCANCODE_F2, SDLK_F2, 0, 0x71},
      {"us", SDL_SCANCODE_1, SDLK_1, 0, 0x31},
      {"us", SDL_SCANCODE_0, SDLK_0, 0, 0x30},
      // Player 2: Shift, Ctrl, Alt and Caps Lock change nothing.
      {"us", SDL_SCANCODE_W, SDLK_w, KMOD_LSHIFT, 0x57},
      {"us", SDL_SCANCODE_S, SDLK_s, KMOD_CAPS, 0x53},
      {"us", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 0x41},
      {"us", SDL_SCANCODE_D, SDLK_d, KMOD_LALT, 0x44},
      {"us", SDL_SCANCODE_Q, SDLK_q, 0, 0x51},
      // AZERTY: Latin letters go by the letter, wherever it sits.
      {"fr", SDL_SCANCODE_Q, SDLK_a, 0, 0x41},
      {"fr", SDL_SCANCODE_A, SDLK_q, 0, 0x51},
      {"fr", SDL_SCANCODE_W, SDLK_z, 0, 0x5A},
      {"fr", SDL_SCANCODE_Z, SDLK_w, 0, 0x57},
      {"fr", SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 0x4D},
      {"fr", SDL_SCANCODE_M, SDLK_COMMA, 0, 0x4D},
      {"fr", SDL_SCANCODE_1, SDLK_AMPERSAND, 0, 0x31},
      // Layouts without Latin letters: the US key at the place.
      {"ru", SDL_SCANCODE_W, Char(U'ц'), 0, 0x57},
      {"ru", SDL_SCANCODE_S, Char(U'ы'), KMOD_LSHIFT, 0x53},
      {"ru", SDL_SCANCODE_A, Char(U'ф'), 0, 0x41},
      {"ru", SDL_SCANCODE_D, Char(U'в'), 0, 0x44},
      {"ru", SDL_SCANCODE_Q, Char(U'й'), 0, 0x51},
      {"ru", SDL_SCANCODE_K, Char(U'л'), 0, 0x4B},
      {"gr", SDL_SCANCODE_W, Char(U'ς'), 0, 0x57},
      {"gr", SDL_SCANCODE_S, Char(U'σ'), 0, 0x53},
      {"gr", SDL_SCANCODE_A, Char(U'α'), 0, 0x41},
      {"gr", SDL_SCANCODE_D, Char(U'δ'), 0, 0x44},
      {"gr", SDL_SCANCODE_Q, SDLK_SEMICOLON, 0, 0x51},
      {"il", SDL_SCANCODE_W, SDLK_QUOTE, 0, 0x57},
      {"il", SDL_SCANCODE_S, Char(U'ד'), 0, 0x53},
      {"il", SDL_SCANCODE_A, Char(U'ש'), 0, 0x41},
      {"il", SDL_SCANCODE_D, Char(U'ג'), 0, 0x44},
      {"il", SDL_SCANCODE_Q, SDLK_SLASH, 0, 0x51},
      // Keys the game does not know, under any layout.
      {"us", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0},
      {"us", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 0},
      {"de", SDL_SCANCODE_SEMICOLON, Char(U'ö'), 0, 0},
      {"gr", SDL_SCANCODE_SEMICOLON, SDLK_SCANCODE_MASK, 0, 0},  // a dead key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + SDL_GetScancodeName(c.scancode));
    TSdlKeyboard keyboard;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      THostEvent event;
      ASSERT_EQ(TranslateEvent(KeyEvent(type, c.scancode, c.keycode, c.mod), keyboard, event),
                c.code != 0);
      if (c.code == 0) continue;
      EXPECT_EQ(event.Kind,
                type == SDL_KEYDOWN ? THostEvent::EKind::KeyDown : THostEvent::EKind::KeyUp);
      EXPECT_EQ(event.Key, c.code);
    }
  }
}

// The layout changes while a key is held (or its release is seen only after it has):
// the repeats and the release keep the press's code, the next press takes the new one.
TEST(SdlKeys, AKeyIsReleasedWithTheCodeItWasPressedWith) {
  const struct {
    const char* layouts;
    SDL_Scancode scancode;
    SDL_Keycode before, after;  // what the two layouts give at that position
    std::uint16_t pressed, pressed_again;
  } cases[] = {
      {"fr, then us", SDL_SCANCODE_Q, SDLK_a, SDLK_q, 0x41, 0x51},
      {"us, then fr", SDL_SCANCODE_A, SDLK_a, SDLK_q, 0x41, 0x51},
      {"ru, then fr", SDL_SCANCODE_A, Char(U'ф'), SDLK_q, 0x41, 0x51},
      {"fr, then ru", SDL_SCANCODE_Q, SDLK_a, Char(U'й'), 0x41, 0x51},
      {"il, then us", SDL_SCANCODE_W, SDLK_QUOTE, SDLK_w, 0x57, 0x57},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layouts);
    TSdlKeyboard keyboard;
    const auto key = [&](Uint32 type, SDL_Keycode keycode, Uint8 repeat = 0) {
      THostEvent event;
      EXPECT_TRUE(TranslateEvent(KeyEvent(type, c.scancode, keycode, 0, repeat), keyboard, event));
      EXPECT_EQ(event.Repeat, repeat != 0);
      return event.Key;
    };
    EXPECT_EQ(key(SDL_KEYDOWN, c.before), c.pressed);
    EXPECT_EQ(key(SDL_KEYDOWN, c.after, 1), c.pressed);
    EXPECT_EQ(key(SDL_KEYUP, c.after), c.pressed);
    EXPECT_EQ(key(SDL_KEYDOWN, c.after), c.pressed_again);
    EXPECT_EQ(key(SDL_KEYUP, c.before), c.pressed_again);
  }
  // A release whose press the game never saw releases nothing.
  TSdlKeyboard keyboard;
  THostEvent event;
  EXPECT_FALSE(TranslateEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a), keyboard, event));
}

TEST(SdlKeys, EveryScriptKeyHasItsPlaceOnTheKeyboard) {
  const auto keys = SdlKeys();
  for (const TKeyName& name : KeyNames()) {
    // The position that gives the key's code; for one-character names, the one SDL
    // itself calls so.
    const auto found = std::find_if(keys.begin(), keys.end(), [&name](const TSdlKey& key) {
      return key.Code == name.Code && KeyAtPosition(key.Scancode) == key.Code &&
             (std::string_view(name.Name).size() != 1 ||
              std::string_view(SDL_GetScancodeName(key.Scancode)) == name.Name);
    });
    EXPECT_NE(found, keys.end()) << name.Name;
  }
}

// SDL sends the key-up of every held key when the window loses the focus;
// player 2's flag must follow, or the plane flies on by itself afterwards.
TEST_F(Input, FocusLossReleasesAHeldPlayerTwoKey) {
  TSdlKeyboard keyboard;
  THostEvent event;
  ASSERT_TRUE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d), keyboard, event));
  host.Post(event);
  application.ProcessMessages();
  EXPECT_TRUE(form.Noikea2);

  ASSERT_TRUE(TranslateEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_D, SDLK_d), keyboard, event));
  host.Post(event);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_TRUE(TranslateEvent(focus, keyboard, event));
  host.Post(event);
  application.ProcessMessages();
  EXPECT_FALSE(form.Noikea2);
  EXPECT_FALSE(application.Active());
}

}  // namespace
