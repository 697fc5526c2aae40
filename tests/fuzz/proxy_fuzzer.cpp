// libFuzzer: any first bytes of a balancer's connection. A header read is within the
// bytes and the bound, and is read the same from its own bytes alone; every shorter cut
// of it waits for more, so that no header is taken before its end.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "meeting_server/proxy_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const TProxyHeader header = ReadProxyHeader(bytes);
  if (header.Status != EProxyHeader::Read) return 0;
  if (header.Size == 0 || header.Size > size || header.Size > kMaxProxyHeader) std::abort();
  const TProxyHeader alone = ReadProxyHeader(bytes.first(header.Size));
  if (alone.Status != EProxyHeader::Read || alone.Size != header.Size ||
      alone.Source.has_value() != header.Source.has_value())
    std::abort();
  for (std::size_t cut = 0; cut < header.Size; ++cut)
    if (ReadProxyHeader(bytes.first(cut)).Status == EProxyHeader::Read) std::abort();
  return 0;
}
