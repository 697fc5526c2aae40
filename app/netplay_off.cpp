// A build without netplay: its options are refused.
#include "netplay_side.h"

std::unique_ptr<TNetplaySide> OpenNetplay(const TNetplayOptions& options) {
  if (options.listen || options.join || options.code || options.input_delay)
    throw EUsage("this build of the game has no netplay");
  return nullptr;
}
