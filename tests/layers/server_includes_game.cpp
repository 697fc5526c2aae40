// The meeting server knows no game: this must not build.
#include "game/form1.h"
