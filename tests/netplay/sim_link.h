#pragma once
// Two ends of a simulated network in one process, on a virtual clock: each datagram is
// delayed by the link's delay plus or minus its jitter (so that some overtake others),
// lost or doubled with the link's odds, all drawn from a seeded generator, so that a
// test over it plays out the same every time.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "netplay/transport.h"

struct TLinkConditions {
  int DelayMs = 0, JitterMs = 0;  // one way
  double Loss = 0, Duplicate = 0;
};

class TSimLink {
 public:
  class TEnd : public TTransport {
   public:
    TEnd(TSimLink& link, std::string name) : link_(link), name_(std::move(name)) {}
    void Send(const TDatagram& datagram) override { link_.Carry(name_, datagram); }
    std::optional<TDatagram> Poll() override { return link_.Deliver(name_); }
    const std::string& Name() const { return name_; }

   private:
    TSimLink& link_;
    std::string name_;
  };

  TSimLink(TLinkConditions conditions, std::uint64_t seed)
      : conditions_(conditions), random_(seed) {}

  // An end of the link, named by its address.
  TEnd& End(const std::string& name) { return ends_.emplace_back(*this, name); }
  void SetTime(std::int64_t now_ms) { now_ms_ = now_ms; }
  // Whether datagrams get through at all; while not, every one is lost.
  bool Up = true;

 private:
  struct TInFlight {
    std::int64_t ArrivesMs;
    std::string To;
    TDatagram Datagram;  // Peer: the sender
  };
  void Carry(const std::string& from, const TDatagram& datagram);
  std::optional<TDatagram> Deliver(const std::string& to);
  double Uniform();  // in [0, 1)

  TLinkConditions conditions_;
  std::mt19937_64 random_;
  std::int64_t now_ms_ = 0;
  std::deque<TEnd> ends_;
  std::vector<TInFlight> in_flight_;
};
