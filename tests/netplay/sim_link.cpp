/*
 * Carry stamps each sent datagram with an arrival time and addressee in one in-flight list;
 * Deliver, called by an end's Poll, takes out the earliest whose time has come on the virtual
 * clock set by SetTime.
 */
#include "netplay/sim_link.h"

#include <algorithm>

void TSimLink::Carry(const std::string& from, const TDatagram& datagram) {
  // Doubling is drawn once; each copy then draws its own loss and jitter, so copies can arrive
  // apart or one alone.
  const int copies = Uniform() < conditions_.Duplicate ? 2 : 1;
  for (int copy = 0; copy < copies; ++copy) {
    if (!Up || Uniform() < conditions_.Loss) continue;
    // Uniform in [-JitterMs, JitterMs), cast toward zero.
    const auto jitter = static_cast<std::int64_t>((Uniform() * 2 - 1) * conditions_.JitterMs);
    in_flight_.push_back(
        {now_ms_ + conditions_.DelayMs + jitter, datagram.Peer, {from, datagram.Bytes}});
  }
}

std::optional<TDatagram> TSimLink::Deliver(const std::string& to) {
  // The earliest due first; among equals, the first sent.
  auto next = in_flight_.end();
  // The strict < keeps the earlier pushed of two equally due datagrams.
  for (auto it = in_flight_.begin(); it != in_flight_.end(); ++it)
    if (it->To == to && it->ArrivesMs <= now_ms_ &&
        (next == in_flight_.end() || it->ArrivesMs < next->ArrivesMs))
      next = it;
  if (next == in_flight_.end()) return std::nullopt;
  TDatagram datagram = std::move(next->Datagram);
  in_flight_.erase(next);
  return datagram;
}

// The top 53 bits scaled by 2^-53: a double in [0, 1).
double TSimLink::Uniform() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }
