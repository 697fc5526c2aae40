#pragma once
// The window's layout: the playfield on the left, where the planes fly and the
// enemies come down, and the strip of status text to its right.

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
// The planes are held inside, and the jets turn at, the right edge; it is the
// window's full height.
constexpr int kPlayfieldWidth = 500;
constexpr int kPlayfieldHeight = kWindowHeight;
// Where each line of status text starts, inside the strip.
constexpr int kStatusLeft = 520;
