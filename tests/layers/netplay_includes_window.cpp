// The netplay core has no window and no socket: this must not build.
#include "host/sdl/sdl_host.h"
