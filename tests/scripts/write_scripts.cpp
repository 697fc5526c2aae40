// twinfire-test-scripts DIR: writes the property scripts and the full-level script
// as input-script files (property-01.script ... and level.script), each with its
// number of frame calls in its first line, so that every build of the runner
// (native, Windows, Node.js) can be checked to give the very same traces.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/random_script.h"

namespace {

bool Write(const std::filesystem::path& path, int frames, const std::vector<TScriptEvent>& events) {
  std::ofstream out(path);
  out << "# frames " << frames << '\n';
  for (const TScriptEvent& event : events) out << FormatScriptEvent(event) << '\n';
  out.close();
  if (out) return true;
  std::fprintf(stderr, "twinfire-test-scripts: cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: twinfire-test-scripts DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool written = Write(dir / "level.script", kLevelFrames, LevelScript());
  for (int seed = 1; seed <= kPropertyScripts; ++seed) {
    char name[32];
    std::snprintf(name, sizeof name, "property-%02d.script", seed);
    written = Write(dir / name, kPropertyFrames, RandomScript(seed)) && written;
  }
  return written ? 0 : 1;
}
