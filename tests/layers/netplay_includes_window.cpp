// The netplay core knows the game through three calls, never its window: this must not build.
#include "game/form1.h"
