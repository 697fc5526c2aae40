#pragma once
// What tells one file from another whatever its name: "a", "./a", a link to it
// and a second hard link are one file, and so are two names of one file not yet
// created.
#include <cstdint>
#include <string>

struct TFileIdentity {
  // Never the same file as another role's: a terminal or another character
  // device (/dev/null), which keeps nothing to lose, or a file the system
  // cannot tell (Wine's standard streams), which is not refused on a guess.
  bool NeverShared = false;
  // Of a file that exists (a pipe too): the system's numbers for it.
  std::uint64_t Volume = 0, Number = 0;
  // Of a file not yet created: its absolute path with its folders resolved.
  std::string Name;
};

bool SameFile(const TFileIdentity& a, const TFileIdentity& b);
// An identity that cannot be had.
TFileIdentity UnknownFile();
