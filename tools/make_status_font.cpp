// make-status-font: writes the C++ source of the status font built into the game
// (src/engine/status_font_glyphs.cpp, see engine/status_font.h) from a TrueType face
// at kStatusFontPoints. Every row of every glyph is a binary literal, so the file shows the
// glyphs and a change of the font shows in its diff.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/status_font.h"
#include "io/save_file.h"
#include "ttf_glyphs.h"

namespace {

// The notices the font's licence asks to keep with every copy of its glyphs.
constexpr const char* kHeader =
    R"(// The status font: glyphs of DejaVu Sans, made by tools/make_status_font.cpp.
// Do not edit: build the target status-font to make this file again.
//
// DejaVu Sans: Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
// Bitstream Vera is a trademark of Bitstream, Inc. DejaVu changes are in public domain.
// Used under the Bitstream Vera Fonts licence, whose text comes with the program.
#include "engine/status_font.h"

)";

// "'A' (0x41)"; the quotes keep a backslash from ending a comment line.
std::string Name(char c) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
  return "'" + std::string(1, c) + "' (" + code + ")";
}

std::string Source(TTtfGlyphs& font) {
  std::ostringstream rows, table;
  int offset = 0;
  for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
    const TRasterGlyph glyph = font.Rasterize(c);
    if (glyph.Width > 32) throw std::runtime_error(Name(c) + " is wider than 32 pixels");
    rows << "    // " << Name(c) << '\n';
    for (int y = 0; glyph.Width > 0 && y < glyph.Height; ++y) {
      rows << "    0b";
      for (int x = 0; x < glyph.Width; ++x) rows << (glyph.Ink[y * glyph.Width + x] ? '1' : '0');
      rows << ",\n";
    }
    table << "    {" << glyph.Width << ", " << glyph.Height << ", " << glyph.Advance << ", kRows + "
          << offset << "},  // " << Name(c) << '\n';
    if (glyph.Width > 0) offset += glyph.Height;
  }
  std::ostringstream source;
  source << kHeader << "// clang-format off\nnamespace {\n\nconstexpr std::uint32_t kRows[] = {\n"
         << rows.str() << "};\n\n}  // namespace\n\n"
         << "// Width, height, advance, rows.\nconst TGlyph kStatusGlyphs[kGlyphCount] = {\n"
         << table.str() << "};\n// clang-format on\n";
  return source.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-status-font FONT.ttf OUT.cpp\n";
    return 2;
  }
  try {
    TTtfGlyphs font(argv[1], kStatusFontPoints);
    const std::string source = Source(font);
    SaveFile(argv[2], std::vector<std::uint8_t>(source.begin(), source.end()));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "make-status-font: " << error.what() << '\n';
    return 1;
  }
}
