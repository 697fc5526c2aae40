#pragma once
// What a player holds in one frame: the whole of a plane's controls, whichever
// device they come from (the keyboard, a gamepad, a recording, the network).
struct TPlaneControls {
  bool Up = false, Down = false, Left = false, Right = false, Fire = false;

  bool operator==(const TPlaneControls&) const = default;
  // Held on either device.
  TPlaneControls operator|(const TPlaneControls& other) const {
    return {Up || other.Up, Down || other.Down, Left || other.Left, Right || other.Right,
            Fire || other.Fire};
  }
};

// Everything a frame of the game reads from its players.
struct TFrameInput {
  TPlaneControls Player1, Player2;

  bool operator==(const TFrameInput&) const = default;
};
