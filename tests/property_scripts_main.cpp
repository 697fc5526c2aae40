// Writes the property test's random games as input scripts, seed-1.script to
// seed-12.script, into a folder, so that the runner built for another platform
// can be checked against the native one with the very same games.
//
//   twinfire-property-scripts FOLDER
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "random_script.h"
#include "replay/input_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: twinfire-property-scripts FOLDER\n";
    return 2;
  }
  for (std::uint32_t seed = 1; seed <= kRandomScripts; ++seed) {
    const auto path = std::filesystem::path(argv[1]) / ("seed-" + std::to_string(seed) + ".script");
    std::ofstream out(path);
    for (const TScriptEvent& event : RandomScript(seed)) out << FormatScriptEvent(event) << '\n';
    if (!out.flush()) {
      std::cerr << "twinfire-property-scripts: cannot write " << path.string() << '\n';
      return 1;
    }
  }
  return 0;
}
