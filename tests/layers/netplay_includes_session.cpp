// Nor a session of the game: this must not build.
#include "session/session.h"
