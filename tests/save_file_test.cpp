// Files written whole: the bytes arrive, and a failed open or write is an error
// naming the file and the system's reason, never a silent success.
#include "engine/save_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("twinfire-save-file-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Error(const std::string& path, const std::vector<std::uint8_t>& what) {
    try {
      SaveFile(path, what);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "saved";
  }

  fs::path dir;
  const std::vector<std::uint8_t> bytes{0x89, 'P', 0, '\n', 0xFF};
};

TEST_F(SaveFileTest, WritesTheBytesInPlaceOfAnOldFile) {
  const fs::path path = dir / "out.png";
  std::ofstream(path) << "an older and longer file";
  SaveFile(path.string(), bytes);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> read{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(read, bytes);
}

// A few bytes fail only when the close writes them out; a megabyte fails in the write.
TEST_F(SaveFileTest, AFullDiskIsAnErrorWithItsReason) {
  for (const auto& what : {bytes, std::vector<std::uint8_t>(1 << 20)})
    EXPECT_EQ(Error("/dev/full", what), "cannot write /dev/full: No space left on device")
        << what.size() << " bytes";
}

TEST_F(SaveFileTest, AFileThatCannotBeMadeIsAnErrorWithItsReason) {
  const std::string missing = (dir / "none" / "out.png").string();
  EXPECT_EQ(Error(missing, bytes), "cannot write " + missing + ": No such file or directory");
  EXPECT_EQ(Error(dir.string(), bytes), "cannot write " + dir.string() + ": Is a directory");
}

}  // namespace
