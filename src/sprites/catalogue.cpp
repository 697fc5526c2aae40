/*
 * Decodes the game's embedded XPM pictures and adds them to the picture collection, each under its
 * name.
 */
#include "sprites/catalogue.h"

#include <iterator>

namespace {
#include "ammuksia.xpm"
#include "ase.xpm"
#include "asetaso.xpm"
#include "energia.xpm"
#include "f15.xpm"
#include "f16.xpm"
#include "f17.xpm"
#include "konsu.xpm"
#include "ohjusvihollinen.xpm"
#include "player1.xpm"
#include "player2.xpm"
#include "raketti.xpm"
#include "rakettivihollinen.xpm"
#include "zeppelin.xpm"
}  // namespace

void LoadCatalogue(TPictureCollection& items) {
  struct Entry {
    const char* name;
    const char* const* xpm;
    std::size_t lines;
  };
// std::size gives each array's count of strings, which DecodeXpm needs as its line count.
#define PICTURE(name, xpm) \
  Entry { name, xpm, std::size(xpm) }
  // The players' pictures have no names: they are taken by index.
  const Entry entries[] = {
      PICTURE("", player1_xpm),
      PICTURE("", player2_xpm),
      PICTURE("Zeppelin", zeppelin_xpm),
      PICTURE("Raketti", raketti_xpm),
      PICTURE("Ase", ase_xpm),
      PICTURE("Ammuksia", ammuksia_xpm),
      PICTURE("rakettivihollinen", rakettivihollinen_xpm),
      PICTURE("f15", f15_xpm),
      PICTURE("f16", f16_xpm),
      PICTURE("ohjusvihollinen", ohjusvihollinen_xpm),
      PICTURE("energia", energia_xpm),
      PICTURE("asetaso", asetaso_xpm),
      PICTURE("konsu", konsu_xpm),
      PICTURE("f17", f17_xpm),
  };
#undef PICTURE
  // Pictures are added in table order, so each picture's index in the collection is its place in
  // this table. Reordering rows would change which picture an index finds.
  for (const Entry& entry : entries) items.Add(entry.name, DecodeXpm(entry.xpm, entry.lines));
}
