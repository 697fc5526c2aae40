// One file named for two roles is found by identity, whatever its spelling.
#include "io/shared_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SharedFile, FoundByIdentityNotBySpelling) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("twinfire-shared-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "in.s") << "0 down A\n";
  std::ofstream(dir / "other.s") << "0 down A\n";
  fs::create_symlink("in.s", dir / "link.s");
  fs::create_hard_link(dir / "in.s", dir / "hard.s");
  const std::string d = dir.string();
  struct Case {
    std::string first, second;
    bool first_is_input;
    bool shared;
  };
  const Case cases[] = {
      {d + "/in.s", d + "/in.s", true, true},
      {d + "/in.s", d + "/./sub/../in.s", true, true},
      {d + "/in.s", d + "/link.s", true, true},
      {d + "/in.s", d + "/hard.s", false, true},
      {d + "/new.png", d + "/sub/../new.png", false, true},
      {d + "/in.s", d + "/other.s", true, false},
      {d + "/in.s", d + "/new.png", true, false},
      {d + "/new.png", d + "/new.jsonl", false, false},
      // Nothing is stored in a device to lose: it may take several outputs.
      {"/dev/null", "/dev/null", false, false},
  };
  for (const Case& c : cases) {
    const std::vector<TFileRole> roles = {{"--input", c.first, !c.first_is_input},
                                          {"--trace", d + "/x.jsonl"},
                                          {"--screenshot", c.second}};
    const std::string found = SharedFile(roles);
    if (c.shared) {
      EXPECT_EQ(found,
                "--input '" + c.first + "' and --screenshot '" + c.second + "' are the same file");
    } else {
      EXPECT_EQ(found, "") << c.first << " " << c.second;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
