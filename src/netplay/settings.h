#pragma once
// What one side of a netplay session is told before it starts.
#include <string>

#include "netplay/keys.h"
#include "netplay/messages.h"

struct TNetplaySettings {
  ERole Role = ERole::Host;
  std::string Host;    // the joiner's: the host's address
  std::string Code;    // normalised (NormalSessionCode)
  int InputDelay = 2;  // frames
  std::string Game;    // the game's version
  TDigest Fingerprint{};
};
