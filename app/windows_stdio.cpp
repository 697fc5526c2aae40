// Windows: standard input and output carry bytes as they are, as on every other
// platform, so that a trace or a script on "-" is the same bytes everywhere (the
// C library would otherwise write each line end as CR LF, and take a Ctrl+Z for the
// end of input). Linked into both programs; it runs before main.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const bool kBinaryStandardStreams = [] {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  return true;
}();

}  // namespace
