#pragma once
// The trace: one JSON line per frame call with the window's counters, every
// sprite and its fields, what was drawn and the texts printed.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <tuple>
#include <vector>

#include "pixels/surface.h"

class TForm1;
class TSprite;

class TTraceWriter {
 public:
  // Listens to what `form` draws and prints from now on.
  TTraceWriter(std::ostream& out, TForm1& form);
  ~TTraceWriter();
  TTraceWriter(const TTraceWriter&) = delete;
  TTraceWriter& operator=(const TTraceWriter&) = delete;

  // Writes the line of the frame call that has just returned.
  void FrameDone(std::int64_t frame);

 private:
  std::ostream& out_;
  TForm1& form_;
  std::vector<const TSprite*> drawn_;
  std::vector<std::tuple<int, int, TColor, std::string>> texts_;
};
