#pragma once
#include "engine/picture.h"

// Fills the image list with the game's 14 pictures, in catalogue order.
void LoadCatalogue(TPictureCollection& items);
