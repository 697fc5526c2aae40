#pragma once
// The scalable desktop icon: a picture as SVG, one rectangle per run of equal colour.
#include <string>

#include "engine/picture.h"

// The opaque pixels of the picture as square cells of a square drawing, the picture
// centred with transparent margins when it is not square, edges left crisp so that
// every size shows the very pixels the game draws.
std::string SvgIcon(const TPictureCollectionItem& picture);

// Writes SvgIcon(picture) to the file; throws std::runtime_error when it cannot.
void WriteSvgIcon(const TPictureCollectionItem& picture, const char* path);
