// What both ends of a WebSocket share knows neither end: this must not build.
#include "server/meeting.h"
