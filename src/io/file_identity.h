#pragma once
// What tells one file from another whatever its name: "a", "./a", a link to it
// and a second hard link are one file, and so are two names of one file not yet
// created.
#include <cstdint>
#include <string>

struct TFileIdentity {
  // A terminal or another character device (/dev/null) keeps nothing to lose:
  // it is never the same file as another role's.
  bool Device = false;
  // Of a file that exists (a pipe too): the system's numbers for it.
  std::uint64_t Volume = 0, Number = 0;
  // Of a file not yet created: its absolute path with its folders resolved.
  std::string Name;
};

bool SameFile(const TFileIdentity& a, const TFileIdentity& b);
