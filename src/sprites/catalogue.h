#pragma once
#include "engine/picture.h"

// Fills the image list with the game's pictures, in catalogue order.
void LoadCatalogue(TPictureCollection& items);
