// One file named for two roles is found by identity once open, whatever its
// spelling, and whether or not it exists yet.
#include "io/shared_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "io/input_file.h"
#include "io/output_file.h"

namespace {

namespace fs = std::filesystem;

// A file open in a role, as the programs open theirs before comparing them.
struct TOpenRole {
  // Opens the path in the asked role and records the option, spelling and identity. The file
  // object is kept as a member, so the file stays open while SharedFile compares the roles.
  TOpenRole(const std::string& option, const std::string& path, bool output) {
    if (output) {
      written = std::make_unique<TOutputFile>(path);
      role = {option, path, written->Identity()};
    } else {
      read = std::make_unique<TInputFile>(path);
      role = {option, path, read->Identity()};
    }
  }
  // Only one of read and written is set, chosen by `output`.
  std::unique_ptr<TInputFile> read;
  std::unique_ptr<TOutputFile> written;
  TFileRole role;
};

TEST(SharedFile, FoundByIdentityNotBySpelling) {
  // The folder is named for the process id, and anything left under that name is removed first.
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("twinfire-shared-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "in.s") << "0 down A\n";
  std::ofstream(dir / "other.s") << "0 down A\n";
  // Gives in.s other names: a symbolic link and a hard link. A directory link named linked points
  // to sub, and there is a FIFO.
  fs::create_symlink("in.s", dir / "link.s");
  fs::create_hard_link(dir / "in.s", dir / "hard.s");
  fs::create_directory_symlink("sub", dir / "linked");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // With a reader already open, the FIFO can be opened for writing below without waiting for one.
  const int fifo_reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  // Names that do not exist yet are spelled from here too.
  const fs::path before = fs::current_path();
  // Relative names such as "new.png" and the "../<folder>/new.png" spelling in `up` resolve inside
  // dir from here on.
  fs::current_path(dir);
  const std::string d = dir.string(), up = "../" + dir.filename().string();
  struct Case {
    std::string first, second;
    bool first_is_input;
    bool shared;
  };
  // Shared cases: one existing file under another path, link or hard link, and names not yet
  // created that lead to the same place, including through linked. Not shared: two different
  // files, an existing name beside a new one, and sub/new.png beside new.png.
  const Case cases[] = {
      {d + "/in.s", d + "/in.s", true, true},
      {d + "/in.s", d + "/./sub/../in.s", true, true},
      {"in.s", d + "/in.s", true, true},
      {d + "/in.s", d + "/link.s", true, true},
      {d + "/in.s", d + "/hard.s", false, true},
      {d + "/new.png", d + "/sub/../new.png", false, true},
      {"new.png", "./new.png", false, true},
      {"new.png", d + "/new.png", false, true},
      {up + "/new.png", "new.png", false, true},
      {"linked/new.png", d + "/sub/new.png", false, true},
      {d + "/fifo", "fifo", false, true},
      {d + "/in.s", d + "/other.s", true, false},
      {d + "/in.s", d + "/new.png", true, false},
      {d + "/new.png", d + "/new.jsonl", false, false},
      {"sub/new.png", "new.png", false, false},
      // Nothing is stored in a device to lose: it may take several roles.
      {"/dev/null", "/dev/null", false, false},
      {"/dev/null", "/dev/null", true, false},
  };
  for (const Case& c : cases) {
    std::vector<TOpenRole> open;
    open.reserve(3);
    // The option is "--input" even when first_is_input is false and the file is opened as an
    // output, because the expected message quotes option names only.
    open.emplace_back("--input", c.first, !c.first_is_input);
    // An unrelated third output sits between the two, and it must not appear in the message.
    open.emplace_back("--trace", d + "/x.jsonl", true);
    open.emplace_back("--screenshot", c.second, true);
    // The TOpenRole objects in `open` live until this iteration ends, so every file is still open
    // while SharedFile compares them.
    const std::vector<TFileRole> roles = {open[0].role, open[1].role, open[2].role};
    // An empty string means no two roles share a file.
    const std::string found = SharedFile(roles);
    if (c.shared) {
      EXPECT_EQ(found,
                "--input '" + c.first + "' and --screenshot '" + c.second + "' are the same file");
    } else {
      EXPECT_EQ(found, "") << c.first << " " << c.second;
    }
  }
  // The old working directory comes back before dir is removed.
  fs::current_path(before);
  close(fifo_reader);
  fs::remove_all(dir);
}

}  // namespace
