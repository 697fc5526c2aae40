// Nor a host, a window or a socket: this must not build.
#include "host/host.h"
