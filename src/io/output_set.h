#pragma once
// The files a program writes: each failure is reported once, as soon as it is
// seen, on one line that names the file and the system's reason.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_file.h"
#include "io/shared_file.h"

class TOutputSet {
 public:
  // Lines go to `errors` as "PROGRAM: cannot write 'PATH': REASON".
  TOutputSet(std::string_view program, std::ostream& errors);

  // Opens `path`, given for `option`, as a TOutputFile (and throws as it does);
  // null without a path.
  std::ostream* Open(std::string_view option, const std::optional<std::string>& path);
  // The files opened, each in the role of its option.
  std::vector<TFileRole> Roles() const;
  // Reports the files that have failed since the last call; false once any has.
  bool Check();
  // Completes every file and reports those that fail; false if any has failed.
  bool Commit();

 private:
  struct TEntry {
    std::string Option, Path;
    std::unique_ptr<TOutputFile> File;
    bool Reported = false;
  };

  std::string program_;
  std::ostream& errors_;
  std::vector<TEntry> entries_;
};
