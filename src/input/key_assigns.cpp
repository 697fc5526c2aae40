#include "input/key_assigns.h"

namespace {

constexpr TKeyAssigns MakeAssigns() {
  TKeyAssigns assigns{};
  auto row = [&assigns](TDXInputState state) -> auto& { return assigns[static_cast<int>(state)]; };
  row(TDXInputState::Up) = {0x4B, 0x26, 0x68};     // K, Up arrow, numeric-pad 8
  row(TDXInputState::Down) = {0x4A, 0x28, 0x62};   // J, Down arrow, numeric-pad 2
  row(TDXInputState::Left) = {0x48, 0x25, 0x64};   // H, Left arrow, numeric-pad 4
  row(TDXInputState::Right) = {0x4C, 0x27, 0x66};  // L, Right arrow, numeric-pad 6
  row(TDXInputState::Button1) = {0x5A, 0x20, 0};   // Z, Space
  row(TDXInputState::Button2) = {0x58, 0x0D, 0};   // X, Enter: player 1's fire
  row(TDXInputState::Button9) = {0x71, 0, 0};      // F2
  return assigns;
}

}  // namespace

const TKeyAssigns KeyboardAssigns = MakeAssigns();
