// Files written whole in one go: the bytes arrive in place of an earlier file, and
// a failure is an error naming the file and the system's reason, never a silent
// success (that an earlier file outlives a failure is TOutputFile's, tested there).
#include "io/save_file.h"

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

  static std::string Error(const std::string& path, const std::vector<std::uint8_t>& what) {
    try {
      SaveFile(path, what);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "saved";
  }
  static std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir;
  const std::vector<std::uint8_t> bytes{0x89, 'P', 0, '\n', 0xFF};
};

TEST_F(SaveFileTest, WritesTheBytesInPlaceOfAnEarlierFileAndNothingBeside) {
  const fs::path path = dir / "out.png";
  std::ofstream(path) << "an earlier and longer file";
  SaveFile(path.string(), bytes);
  EXPECT_EQ(Read(path), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A few bytes fail only when the close writes them out; a megabyte fails in the write.
TEST_F(SaveFileTest, AFailureSaysWhy) {
  for (const auto& what : {bytes, std::vector<std::uint8_t>(1 << 20)})
    EXPECT_EQ(Error("/dev/full", what), "cannot write '/dev/full': No space left on device")
        << what.size() << " bytes";
  const std::string missing = (dir / "none" / "out.png").string();
  EXPECT_EQ(Error(missing, bytes), "cannot write '" + missing + "': No such file or directory");
}

}  // namespace
