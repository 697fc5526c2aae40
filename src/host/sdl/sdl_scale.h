#pragma once
// The game's picture on a bigger window or screen: a whole number of window
// pixels per picture pixel (sharp, nearest neighbour), black around it.
#include <SDL.h>

#include "pixels/surface.h"

// Where the picture goes on the window: its top left corner (negative when the
// picture is bigger than the window) and the window pixels per picture pixel.
struct TPlacement {
  int Scale = 1;
  int Left = 0, Top = 0;
  bool operator==(const TPlacement&) const = default;
};

// The largest whole scale at which the picture fits the window (at least 1), centred.
TPlacement FitPicture(int window_width, int window_height, int picture_width, int picture_height);

// The largest scale, up to `asked` and at least 1, at which a window for a picture of this
// size fits a display area of this size.
int FittingScale(int asked, int picture_width, int picture_height, int display_width,
                 int display_height);

// Draws `picture` on `target` as placed, black around it. `spare` keeps, between
// calls, the scaled picture for targets that cannot take it directly.
void ShowPicture(const TSurface& picture, TPlacement placement, SDL_Surface* target,
                 SDL_Surface*& spare);
