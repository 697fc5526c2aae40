// The host knows no engine: this must not build.
#include "engine/sprite.h"
