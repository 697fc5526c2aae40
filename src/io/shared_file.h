#pragma once
// One file named for two roles on a command line (an input and an output, or
// two outputs) would be overwritten while it is read or get two writers at
// once. Files are told apart by identity, not by spelling: "a", "./a", a link
// to it and a second hard link are all one file.
#include <span>
#include <string>

struct TFileRole {
  std::string Option;  // "--trace"
  std::string Path;    // as given; "-" is the standard input or output
  bool Output = true;
};

// "--input 'a' and --trace './a' are the same file" for the first two roles
// that name one file, or empty. Terminals and other character devices (such as
// /dev/null) may serve several roles: nothing is stored in them to lose.
std::string SharedFile(std::span<const TFileRole> roles);
