/*
 * Takes connections on its own port and closes any not from the trusted host. It keeps the rest in
 * pending_, which owns them, each with a read watcher and a five-second deadline. Read peeks at
 * what arrived, feeds it to ReadProxyHeader and consumes exactly the header's bytes. Adopt then
 * checks the client with Admit, records it with Proxied and hands the descriptor to lws. Drop
 * stops a pending connection's watchers, which point into its record, before closing and freeing
 * it.
 */
#include "meeting_server/proxy_listener.h"

#include <arpa/inet.h>
#include <ev.h>
#include <libwebsockets.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "meeting_server/proxy_header.h"

namespace {

// A balancer sends its header at once; one that has not in this time is not one.
constexpr double kHeaderSeconds = 5;
// Connections waiting for their header at once; more are closed unread.
constexpr std::size_t kMaxPending = 64;
// Out of descriptors, accepting waits this long instead of spinning on the ready socket.
constexpr double kRetrySeconds = 1;

// An IPv4 client of an IPv6 socket is written as ::ffff:a.b.c.d; compared as IPv4.
sockaddr_storage Unmapped(const sockaddr_storage& peer) {
  // The mapped form keeps the IPv4 address in the last 4 of its 16 bytes; the port is carried
  // over, though SameHost ignores it.
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
  if (peer.ss_family != AF_INET6 || !IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return peer;
  sockaddr_storage v4{};
  auto& in = reinterpret_cast<sockaddr_in&>(v4);
  in.sin_family = AF_INET;
  in.sin_port = v6.sin6_port;
  std::memcpy(&in.sin_addr, v6.sin6_addr.s6_addr + 12, 4);
  return v4;
}

bool SameHost(const sockaddr_storage& a, const sockaddr_storage& b) {
  // Addresses only, never ports; different families, or a family other than these two, never
  // match.
  if (a.ss_family != b.ss_family) return false;
  if (a.ss_family == AF_INET)
    return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
  return a.ss_family == AF_INET6 &&
         std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                     &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, 16) == 0;
}

int ListenAt(const TListenAddress& at) {
  addrinfo hints{};
  // No host: an IPv6 wildcard; IPv4 clients reaching it arrive as mapped addresses, which Unmapped
  // turns back.
  hints.ai_family = at.Host ? AF_UNSPEC : AF_INET6;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(at.Port);
  if (getaddrinfo(at.Host ? at.Host->c_str() : nullptr, port.c_str(), &hints, &found) != 0)
    throw std::runtime_error("cannot listen for the balancer at " + at.Host.value_or("*"));
  const int listener =
      socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  const bool listening =
      listener >= 0 && setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
      bind(listener, found->ai_addr, found->ai_addrlen) == 0 && listen(listener, 511) == 0;
  freeaddrinfo(found);
  if (!listening) {
    if (listener >= 0) close(listener);
    throw std::runtime_error("cannot listen for the balancer on port " + port);
  }
  return listener;
}

int BoundPort(int listener) {
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size);
  return ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                          : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
}

}  // namespace

// Kept on the heap at a fixed address, so Retry's data can point at it and OnRetry can restart
// Ready.
struct TProxyListener::TWatchers {
  ev_io Ready;
  ev_timer Retry;
};

struct TProxyListener::TPending {
  ev_io Ready;
  ev_timer Deadline;
  TProxyListener* Owner = nullptr;
  int Descriptor = -1;
  sockaddr_storage Balancer{};
  // Every byte peeked so far: all of it consumed while the header was incomplete, and the last
  // peek may reach past the header.
  std::vector<std::uint8_t> Bytes;
};

namespace {

void OnListener(struct ev_loop*, ev_io* watcher, int) {
  static_cast<TProxyListener*>(watcher->data)->Accept();
}

void OnRetry(struct ev_loop* loop, ev_timer* timer, int) {
  ev_io_start(loop, &static_cast<TProxyListener::TWatchers*>(timer->data)->Ready);
}

void OnPending(struct ev_loop*, ev_io* watcher, int) {
  auto* pending = static_cast<TProxyListener::TPending*>(watcher->data);
  pending->Owner->Read(*pending);
}

void OnLate(struct ev_loop*, ev_timer* timer, int) {
  auto* pending = static_cast<TProxyListener::TPending*>(timer->data);
  pending->Owner->Drop(pending->Descriptor);
}

}  // namespace

TProxyListener::TProxyListener(struct ev_loop* loop, lws_vhost* vhost, TMeetingSockets& sockets,
                               const TListenAddress& at, const sockaddr_storage& trusted)
    : loop_(loop),
      vhost_(vhost),
      sockets_(sockets),
      trusted_(Unmapped(trusted)),
      listener_(ListenAt(at)),
      port_(BoundPort(listener_)),
      watchers_(std::make_unique<TWatchers>()) {
  ev_io_init(&watchers_->Ready, OnListener, listener_, EV_READ);
  watchers_->Ready.data = this;
  ev_timer_init(&watchers_->Retry, OnRetry, kRetrySeconds, 0);
  watchers_->Retry.data = watchers_.get();
  ev_io_start(loop_, &watchers_->Ready);
}

TProxyListener::~TProxyListener() {
  while (!pending_.empty()) Drop(pending_.begin()->first);
  ev_io_stop(loop_, &watchers_->Ready);
  ev_timer_stop(loop_, &watchers_->Retry);
  close(listener_);
}

void TProxyListener::Accept() {
  // Drains the backlog until accept4 fails; on this nonblocking socket an empty queue ends it with
  // EAGAIN.
  for (;;) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    const int descriptor =
        accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
      // Out of descriptors or memory, the socket stays ready, so accepting pauses for a second
      // instead of spinning; other errors just end this round.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        ev_io_stop(loop_, &watchers_->Ready);
        ev_timer_start(loop_, &watchers_->Retry);
      }
      return;
    }
    peer = Unmapped(peer);
    // Untrusted hosts, and any connection past 64 pending, are closed unread, and the loop goes on
    // to the next.
    if (!SameHost(peer, trusted_) || pending_.size() >= kMaxPending) {
      close(descriptor);
      continue;
    }
    auto pending = std::make_unique<TPending>();
    pending->Owner = this;
    pending->Descriptor = descriptor;
    pending->Balancer = peer;
    ev_io_init(&pending->Ready, OnPending, descriptor, EV_READ);
    pending->Ready.data = pending.get();
    ev_timer_init(&pending->Deadline, OnLate, kHeaderSeconds, 0);
    pending->Deadline.data = pending.get();
    ev_io_start(loop_, &pending->Ready);
    ev_timer_start(loop_, &pending->Deadline);
    // The unique_ptr keeps the record at one address, which the watchers' data pointers rely on.
    pending_[descriptor] = std::move(pending);
  }
}

// The header's bytes are taken from the socket and nothing past them, which is left
// there for lws: what is looked at but not yet known to be the header is peeked.
void TProxyListener::Read(TPending& pending) {
  const std::size_t had = pending.Bytes.size();
  std::uint8_t bytes[kMaxProxyHeader];
  // Peeks at most what brings the total to kMaxProxyHeader; bytes consumed earlier are gone, so
  // the peek starts after them.
  const ssize_t got = recv(pending.Descriptor, bytes, kMaxProxyHeader - had, MSG_PEEK);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) return Drop(pending.Descriptor);
  pending.Bytes.insert(pending.Bytes.end(), bytes, bytes + got);
  const TProxyHeader header = ReadProxyHeader(pending.Bytes);
  if (header.Status == EProxyHeader::Invalid ||
      (header.Status == EProxyHeader::Incomplete && pending.Bytes.size() >= kMaxProxyHeader))
    return Drop(pending.Descriptor);
  // All that was peeked is the header's while it is incomplete; once read, its rest.
  const std::size_t taken =
      header.Status == EProxyHeader::Read ? header.Size - had : static_cast<std::size_t>(got);
  // Worked case: 10 bytes, then 40 more of a 28-byte version 2 header. The first call takes all
  // 10, the second takes 18 and leaves 22 for lws. A short read here drops the connection.
  if (recv(pending.Descriptor, bytes, taken, 0) != static_cast<ssize_t>(taken))
    return Drop(pending.Descriptor);
  // No source named (LOCAL, UNKNOWN or another family): the balancer's own address counts.
  if (header.Status == EProxyHeader::Read) Adopt(pending, header.Source.value_or(pending.Balancer));
}

// The connection is the client's from here: limits, then lws, which reads what follows
// the header as if it had accepted the socket itself.
void TProxyListener::Adopt(TPending& pending, const sockaddr_storage& client) {
  // Saved first: erasing the entry destroys pending.
  const int descriptor = pending.Descriptor;
  ev_io_stop(loop_, &pending.Ready);
  ev_timer_stop(loop_, &pending.Deadline);
  pending_.erase(descriptor);
  // A client over its limits is closed here; lws never sees it.
  if (!sockets_.Admit(client)) {
    close(descriptor);
    return;
  }
  sockets_.Proxied(descriptor, client);
  // If lws does not take the socket, the record Proxied made is removed.
  if (!lws_adopt_socket_vhost(vhost_, descriptor)) sockets_.Unproxied(descriptor);
}

void TProxyListener::Drop(int descriptor) {
  const auto found = pending_.find(descriptor);
  if (found == pending_.end()) return;
  ev_io_stop(loop_, &found->second->Ready);
  ev_timer_stop(loop_, &found->second->Deadline);
  close(descriptor);
  pending_.erase(found);
}

std::optional<sockaddr_storage> ParseTrustedAddress(const std::string& text) {
  sockaddr_storage address{};
  auto& v4 = reinterpret_cast<sockaddr_in&>(address);
  auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
  // IPv4 is tried first; the port stays zero, and only numeric text parses.
  if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return address;
  }
  if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    return address;
  }
  return std::nullopt;
}
