/*
 * Writes a surface as a PNG file in memory. The rows become unfiltered scanlines, which are
 * wrapped in a zlib stream of stored (uncompressed) deflate blocks. The signature and the IHDR,
 * IDAT and IEND chunks are put around that stream, each chunk with its CRC. The output is valid
 * PNG but uncompressed, so its size grows with the pixel count.
 */
#include "engine/png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace {

// Built at compile time: each entry is the CRC of one byte value, run through eight shift-and-xor
// steps with the reflected polynomial.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// CRC-32 as PNG's chunks carry it (ISO 3309, reflected, inverted before and after).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  // Each byte indexes the table with the low byte of the running value, which takes the place of
  // eight per-bit steps.
  for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The zlib stream's checksum of the uncompressed data.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    // Reducing modulo 65521 on every byte keeps a and b far below the 32-bit limit. For example,
    // the single byte 1 gives a = 2 and b = 2, so the checksum is 0x00020002.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The most significant byte comes first, as PNG stores integers.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // start marks where the type begins, so the CRC below leaves out the four length bytes.
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// Each row: filter type 0 (none), then the pixels' bytes.
std::vector<std::uint8_t> Scanlines(const TSurface& surface, TPngChannels channels) {
  std::vector<std::uint8_t> raw;
  const std::size_t bytes = channels == TPngChannels::Rgba ? 4 : 3;
  // Each row takes one filter byte plus 3 or 4 bytes a pixel; for example, a 2x2 RGB surface needs
  // 2 * (1 + 6) = 14 bytes.
  raw.reserve(surface.Height() * (1 + surface.Width() * bytes));
  for (int y = 0; y < surface.Height(); ++y) {
    raw.push_back(0);
    for (const TColor pixel : std::span(surface.Row(y), surface.Width())) {
      // The pixel is split as bits 16-23 red, 8-15 green and 0-7 blue, with bits 24-31 as alpha
      // when RGBA is asked for.
      raw.insert(raw.end(),
                 {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                  static_cast<std::uint8_t>(pixel)});
      if (channels == TPngChannels::Rgba) raw.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
  }
  return raw;
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  constexpr std::size_t kBlock = 65535;
  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  out.reserve(raw.size() + raw.size() / kBlock * 5 + 16);
  // EncodePng rejects empty surfaces, so raw is never empty and the loop always writes a final
  // block. For example, 70000 bytes give a block of 65535 with BFINAL 0, then one of 4465 with
  // BFINAL 1.
  for (std::size_t at = 0; at < raw.size(); at += kBlock) {
    const std::size_t size = std::min(kBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
    // The block header holds LEN in little-endian order, then NLEN, its ones' complement, which a
    // reader checks against LEN.
    out.insert(out.end(),
               {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                static_cast<std::uint8_t>(~size), static_cast<std::uint8_t>(~size >> 8)});
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + size);
  }
  PutU32(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TSurface& surface, TPngChannels channels) {
  // IHDR cannot describe a width or height of 0, so such a surface is refused before anything is
  // written.
  if (surface.Width() < 1 || surface.Height() < 1)
    throw std::invalid_argument("a PNG picture needs at least one pixel");
  std::vector<std::uint8_t> header;
  PutU32(header, surface.Width());
  PutU32(header, surface.Height());
  // 8 bits a channel, RGB (2) or RGBA (6); deflate, adaptive filters, no interlace.
  header.insert(header.end(),
                {8, static_cast<std::uint8_t>(channels == TPngChannels::Rgba ? 6 : 2), 0, 0, 0});

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(Scanlines(surface, channels)));
  // IEND carries no data: it is a zero length, the type and the CRC.
  PutChunk(png, "IEND", {});
  return png;
}
