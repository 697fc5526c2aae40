#pragma once
// One file named for two roles on a command line (an input and an output, or
// two outputs) would be overwritten while it is read, or one output would
// replace the other. The files are compared once open, by identity, not by
// spelling; so nothing can take a name's place between the check and the
// writing.
#include <span>
#include <string>

#include "io/file_identity.h"

struct TFileRole {
  std::string Option;  // "--trace"
  std::string Path;    // as given, for the message
  TFileIdentity Identity;
};

// "--input 'a' and --trace './a' are the same file" for the first two roles
// that name one file, or empty. Standard input and output are the files they
// are: "-" is the same file as the name of the file it is, and two roles on one
// pipe are one file too.
std::string SharedFile(std::span<const TFileRole> roles);
