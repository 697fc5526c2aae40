#pragma once
// Polled keyboard input turned into a set of input states through a table of
// key codes per state. Only the keyboard is read; mouse and joystick give nothing.
#include <array>
#include <bitset>
#include <cstdint>

#include "host/host.h"

// clang-format off
enum class TDXInputState {
  Up, Down, Left, Right,
  Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8,
  Button9, Button10, Button11, Button12, Button13, Button14, Button15, Button16,
  Button17, Button18, Button19, Button20, Button21, Button22, Button23, Button24,
  Button25, Button26, Button27, Button28, Button29, Button30, Button31, Button32,
};
// clang-format on
constexpr int InputStateCount = 36;

class TDXInputStates {
 public:
  bool Has(TDXInputState state) const { return bits_[static_cast<int>(state)]; }
  void Set(TDXInputState state) { bits_.set(static_cast<int>(state)); }
  bool Empty() const { return bits_.none(); }
  bool operator==(const TDXInputStates&) const = default;

 private:
  std::bitset<InputStateCount> bits_;
};

// Per state, in enumeration order, three virtual-key codes; 0 means no key.
using TKeyAssigns = std::array<std::array<std::int32_t, 3>, InputStateCount>;

class TDXInput {
 public:
  explicit TDXInput(THost& host) : host_(host) {}

  // Leaves InputStates holding exactly the states whose keys are down now.
  void Poll();

  TDXInputStates InputStates;
  struct {
    bool Enabled = true;
    TKeyAssigns Assigns{};
  } Keyboard;
  // No key counts while the game window is not the foreground window.
  bool ActiveOnly = true;

 private:
  THost& host_;
};
