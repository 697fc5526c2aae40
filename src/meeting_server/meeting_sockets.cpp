#include "meeting_server/meeting_sockets.h"

#include <libwebsockets.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "meeting_server/peer_address.h"

namespace {

// Bytes a client may leave unread before it is cut off: a few seconds of relayed play
// and a signal or two, counted as they are held (send_queue.h).
constexpr std::size_t kMaxBacklog = std::size_t{256} * 1024;
// Messages written to one socket in one wake-up at most, so that one busy client does
// not hold up the others.
constexpr int kWritesAWakeUp = 16;
// How long a client the meeting is done with has to take its Error and close frame.
constexpr int kGoodbyeSeconds = 5;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

TMeetingSockets::TMeetingSockets(const TMeetingSocketLimits& limits, TEventLog& log)
    : limits_(limits), meeting_(limits.Meeting), log_(log), events_(&log) {}

bool TMeetingSockets::Admit(const sockaddr_storage& peer) {
  if (clients_.size() >= limits_.MaxSockets) {
    ++dropped_for_descriptors_;
    if (!out_of_descriptors_)
      Line("connections: " + std::to_string(clients_.size()) +
           " open, as many as the descriptors allow; refusing more");
    out_of_descriptors_ = true;
    return false;
  }
  // Past its limit a client is still let in to be told why, up to as many again.
  const auto count = per_prefix_.find(PeerPrefix(peer, limits_.Ipv4PrefixBits));
  if (count != per_prefix_.end() && count->second >= 2 * limits_.Meeting.ConnectionsPerAddress) {
    ++dropped_for_address_;
    return false;
  }
  return true;
}

void TMeetingSockets::Proxied(int descriptor, const sockaddr_storage& peer) {
  proxied_[descriptor] = PeerPrefix(peer, limits_.Ipv4PrefixBits);
}

void TMeetingSockets::Accepted(lws* socket) {
  const int descriptor = lws_get_socket_fd(socket);
  TClient& client = clients_[socket];
  const auto proxied = proxied_.find(descriptor);
  if (proxied == proxied_.end()) {
    client.Prefix = PeerPrefix(descriptor, limits_.Ipv4PrefixBits);
  } else {
    client.Prefix = std::move(proxied->second);
    proxied_.erase(proxied);
  }
  ++per_prefix_[client.Prefix];
  CapSendBuffer(descriptor);
}

void TMeetingSockets::Opened(lws* socket) {
  const auto found = clients_.find(socket);
  if (found == clients_.end() || found->second.Id) return;
  const TConnectionId id = next_id_++;
  found->second.Id = id;
  by_id_[id] = socket;
  TMeetingOutput out;
  meeting_.Open(id, found->second.Prefix, NowMs(), out);
  Apply(out);
}

void TMeetingSockets::Received(lws* socket, const void* bytes, std::size_t size) {
  const auto found = clients_.find(socket);
  if (found == clients_.end() || !found->second.Id || found->second.Closing) return;
  TClient& client = found->second;
  // A text message is given as nothing, a long one as its start: the meeting refuses both.
  if (client.Incoming.Add(socket, bytes, size) == EIncoming::Partial) return;
  const std::vector<std::uint8_t> message = client.Incoming.Take();
  TMeetingOutput out;
  meeting_.Receive(client.Id, message, NowMs(), out);
  Apply(out);
}

bool TMeetingSockets::Writable(lws* socket) {
  const auto found = clients_.find(socket);
  if (found == clients_.end()) return false;
  TClient& client = found->second;
  if (client.Outgoing.Empty()) {
    if (!client.Closing) return true;
    const std::string_view reason = ReasonText(*client.Closing);
    lws_close_reason(socket, LWS_CLOSE_STATUS_POLICY_VIOLATION,
                     reinterpret_cast<unsigned char*>(const_cast<char*>(reason.data())),
                     reason.size());
    return false;
  }
  // What has waited goes in one wake-up while the socket takes it: a turn of the loop
  // for each message would cost more than the message.
  for (int written = 0; written < kWritesAWakeUp; ++written) {
    if (!client.Outgoing.WriteNext(socket)) return false;
    if (client.Outgoing.Empty() || lws_send_pipe_choked(socket)) break;
  }
  if (!client.Outgoing.Empty() || client.Closing) lws_callback_on_writable(socket);
  return true;
}

void TMeetingSockets::Closed(lws* socket) {
  const auto found = clients_.find(socket);
  if (found == clients_.end() || !found->second.Id) return;
  // A client that never took its goodbye is not waited for by the kernel either.
  if (!found->second.Outgoing.Empty()) DiscardOnClose(lws_get_socket_fd(socket));
  Leave(found->second);
}

void TMeetingSockets::Leave(TClient& client) {
  by_id_.erase(client.Id);
  TMeetingOutput out;
  meeting_.Leave(client.Id, out);
  client.Id = 0;
  Apply(out);
}

void TMeetingSockets::Destroyed(lws* socket) {
  const auto found = clients_.find(socket);
  if (found == clients_.end()) return;
  if (found->second.Id) Leave(found->second);
  if (const auto count = per_prefix_.find(found->second.Prefix); --count->second == 0)
    per_prefix_.erase(count);
  clients_.erase(found);
  // Some room to spare before saying so, so that a crowd at the limit is not a line each.
  if (out_of_descriptors_ && clients_.size() < limits_.MaxSockets * 9 / 10) {
    out_of_descriptors_ = false;
    Line("connections: " + std::to_string(clients_.size()) + " open, accepting again");
  }
}

void TMeetingSockets::Tick() {
  TMeetingOutput out;
  meeting_.Tick(NowMs(), out);
  Apply(out);
}

void TMeetingSockets::CloseAll() {
  TMeetingOutput out;
  meeting_.CloseAll(out);
  Apply(out);
}

std::string TMeetingSockets::Metrics() const {
  TServerFigures figures;
  figures.Rooms = meeting_.Rooms();
  figures.Connections = meeting_.Connections();
  figures.Sockets = clients_.size();
  figures.Draining = meeting_.Draining();
  figures.Meeting = meeting_.Counts();
  figures.DroppedForAddress = dropped_for_address_;
  figures.DroppedForDescriptors = dropped_for_descriptors_;
  figures.LogLinesDropped = log_.Dropped();
  return MetricsText(figures);
}

void TMeetingSockets::Apply(TMeetingOutput& out) {
  // By index, each taken out first: cutting off a client that reads too slowly makes
  // the meeting say more, which moves the sends.
  for (std::size_t i = 0; i < out.Sends.size(); ++i) {
    const std::vector<std::uint8_t> bytes = std::move(out.Sends[i].Bytes);
    Queue(out.Sends[i].To, bytes, out);
  }
  for (const auto& close : out.Closes) {
    const auto id = by_id_.find(close.Who);
    if (id == by_id_.end()) continue;
    TClient& client = clients_.at(id->second);
    if (client.Closing) continue;
    client.Closing = close.Reason;
    lws_callback_on_writable(id->second);
    lws_set_timeout(id->second, PENDING_TIMEOUT_USER_OK, kGoodbyeSeconds);
  }
  for (const TRoomEvent& event : out.Events) Event(event);
}

void TMeetingSockets::Queue(TConnectionId to, const std::vector<std::uint8_t>& bytes,
                            TMeetingOutput& out) {
  const auto id = by_id_.find(to);
  if (id == by_id_.end()) return;
  lws* socket = id->second;
  TClient& client = clients_.at(socket);
  if (client.Closing == ECloseReason::Backlog) return;
  client.Outgoing.Push(bytes);
  if (client.Outgoing.Cost() <= kMaxBacklog) {
    lws_callback_on_writable(socket);
    return;
  }
  client.Closing = ECloseReason::Backlog;
  client.Outgoing.Clear();
  DiscardOnClose(lws_get_socket_fd(socket));
  lws_set_timeout(socket, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
  meeting_.Drop(to, ECloseReason::Backlog, out);
}

void TMeetingSockets::Event(const TRoomEvent& event) {
  Line(limits_.JsonLog ? EventJson(event, UtcNow()) : EventLine(event));
}

void TMeetingSockets::Line(const std::string& line) { events_ << line << std::endl; }
