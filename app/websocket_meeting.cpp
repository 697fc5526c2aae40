#include "websocket_meeting.h"

#include <libwebsockets.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Bytes a client may leave unread before it is closed: a few seconds of relayed play
// and a signal or two.
constexpr std::size_t kMaxBacklog = 256 * 1024;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct TClient {
  lws* Socket = nullptr;
  // Each message with the LWS_PRE bytes that lws_write wants before it.
  std::deque<std::vector<std::uint8_t>> Outgoing;
  std::size_t Backlog = 0;
  std::vector<std::uint8_t> Incoming;  // a message arriving in fragments
  // Set once the meeting has forgotten it: what it still says is passed over, and it is
  // closed with this reason once its queue is sent.
  std::optional<ECloseReason> Closing;
};

class TWebSocketMeeting {
 public:
  TWebSocketMeeting(const TMeetingLimits& limits, std::ostream& events)
      : meeting_(limits), events_(events) {}

  void Opened(lws* socket, TConnectionId& id) {
    id = next_id_++;
    char address[64] = "";
    lws_get_peer_simple(socket, address, sizeof address);
    clients_[id].Socket = socket;
    TMeetingOutput out;
    meeting_.Open(id, address, NowMs(), out);
    Apply(out);
  }

  void Received(lws* socket, TConnectionId id, const std::uint8_t* bytes, std::size_t size) {
    const auto found = clients_.find(id);
    if (found == clients_.end() || found->second.Closing) return;
    std::vector<std::uint8_t>& incoming = found->second.Incoming;
    // A text message is none of ours: given as nothing, the meeting refuses it.
    if (lws_frame_is_binary(socket))
      incoming.insert(incoming.end(), bytes,
                      bytes + std::min(size, kMaxWireMessage + 1 - incoming.size()));
    else
      incoming.clear();
    const bool whole = lws_is_final_fragment(socket) && lws_remaining_packet_payload(socket) == 0;
    // Too long already: no need to wait for the rest of it.
    if (!whole && incoming.size() <= kMaxWireMessage && lws_frame_is_binary(socket)) return;
    const std::vector<std::uint8_t> message = std::move(incoming);
    incoming.clear();
    TMeetingOutput out;
    meeting_.Receive(id, message, NowMs(), out);
    Apply(out);
  }

  // Sends the next message waiting, or closes a client the meeting is done with;
  // false to have lws close it.
  bool Writable(TConnectionId id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return false;
    TClient& client = found->second;
    if (client.Outgoing.empty()) {
      if (!client.Closing) return true;
      const std::string_view reason = ReasonText(*client.Closing);
      lws_close_reason(client.Socket, LWS_CLOSE_STATUS_POLICY_VIOLATION,
                       reinterpret_cast<unsigned char*>(const_cast<char*>(reason.data())),
                       reason.size());
      return false;
    }
    std::vector<std::uint8_t>& message = client.Outgoing.front();
    const std::size_t size = message.size() - LWS_PRE;
    if (lws_write(client.Socket, message.data() + LWS_PRE, size, LWS_WRITE_BINARY) <
        static_cast<int>(size))
      return false;
    client.Backlog -= size;
    client.Outgoing.pop_front();
    if (!client.Outgoing.empty() || client.Closing) lws_callback_on_writable(client.Socket);
    return true;
  }

  void Closed(TConnectionId id) {
    if (clients_.erase(id) == 0) return;
    TMeetingOutput out;
    meeting_.Leave(id, out);
    Apply(out);
  }

  void Tick() {
    TMeetingOutput out;
    meeting_.Tick(NowMs(), out);
    Apply(out);
  }

 private:
  void Apply(TMeetingOutput& out) {
    // By index: closing a client that reads too slowly makes the meeting say more.
    for (std::size_t i = 0; i < out.Sends.size(); ++i) {
      const auto found = clients_.find(out.Sends[i].To);
      if (found == clients_.end() || found->second.Closing == ECloseReason::Backlog) continue;
      TClient& client = found->second;
      const std::vector<std::uint8_t>& bytes = out.Sends[i].Bytes;
      if (client.Backlog + bytes.size() > kMaxBacklog) {
        client.Closing = ECloseReason::Backlog;
        client.Outgoing.clear();
        lws_callback_on_writable(client.Socket);
        meeting_.Leave(out.Sends[i].To, out);
        continue;
      }
      std::vector<std::uint8_t> message(LWS_PRE);
      message.insert(message.end(), bytes.begin(), bytes.end());
      client.Outgoing.push_back(std::move(message));
      client.Backlog += bytes.size();
      lws_callback_on_writable(client.Socket);
    }
    for (const auto& close : out.Closes) {
      const auto found = clients_.find(close.Who);
      if (found == clients_.end() || found->second.Closing) continue;
      found->second.Closing = close.Reason;
      lws_callback_on_writable(found->second.Socket);
    }
    for (const std::string& event : out.Events) events_ << event << std::endl;
  }

  TMeeting meeting_;
  std::ostream& events_;
  std::unordered_map<TConnectionId, TClient> clients_;
  TConnectionId next_id_ = 1;
};

int Callback(lws* socket, lws_callback_reasons reason, void* user, void* in, std::size_t size) {
  auto* meeting = static_cast<TWebSocketMeeting*>(lws_context_user(lws_get_context(socket)));
  // A connection's own storage only for the WebSocket's callbacks; the others have none.
  auto* id = static_cast<TConnectionId*>(user);
  switch (reason) {
    case LWS_CALLBACK_ESTABLISHED: meeting->Opened(socket, *id); return 0;
    case LWS_CALLBACK_RECEIVE:
      meeting->Received(socket, *id, static_cast<std::uint8_t*>(in), size);
      return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE: return meeting->Writable(*id) ? 0 : -1;
    case LWS_CALLBACK_CLOSED: meeting->Closed(*id); return 0;
    default: return lws_callback_http_dummy(socket, reason, user, in, size);
  }
}

// The service wakes at least once a second for the timer, and stops then.
volatile std::sig_atomic_t stopping = 0;

void Stop(int) { stopping = 1; }

struct TTimer {
  lws_sorted_usec_list_t Entry;  // first: lws hands back a pointer to it
  lws_context* Context;
  TWebSocketMeeting* Meeting;
};

void Tick(lws_sorted_usec_list_t* entry) {
  auto* timer = reinterpret_cast<TTimer*>(entry);
  timer->Meeting->Tick();
  lws_sul_schedule(timer->Context, 0, &timer->Entry, Tick, LWS_US_PER_SEC);
}

}  // namespace

void ServeMeeting(const TWebSocketOptions& options, std::ostream& events) {
  TWebSocketMeeting meeting(options.Limits, events);
  const lws_protocols protocols[] = {
      {"twinfire-meeting", Callback, sizeof(TConnectionId), kMaxWireMessage, 0, nullptr, 0},
      {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = options.Port;
  info.iface = options.Bind ? options.Bind->c_str() : nullptr;
  // An IPv4 address is looked up among the IPv4 addresses only: in an IPv6 socket the
  // library does not find it, and would listen on every address instead.
  if (options.Bind && options.Bind->find(':') == std::string::npos)
    info.options |= LWS_SERVER_OPTION_DISABLE_IPV6;
  info.protocols = protocols;
  info.gid = -1;
  info.uid = -1;
  info.user = &meeting;
  // A client that stops answering is found out without waiting for the quiet time.
  info.ka_time = 60;
  info.ka_probes = 3;
  info.ka_interval = 10;
  // The library's own lines about it are not the server's: the failure is told below.
  lws_set_log_level(0, nullptr);
  lws_context* context = lws_create_context(&info);
  const std::string where =
      (options.Bind ? *options.Bind + " " : std::string()) + "port " + std::to_string(options.Port);
  if (!context) throw std::runtime_error("cannot listen on " + where);
  // An address the machine does not have leaves the server without a listening socket,
  // which the library does not count as a failure.
  const int port = lws_get_vhost_listen_port(lws_get_vhost_by_name(context, "default"));
  if (port <= 0) {
    lws_context_destroy(context);
    throw std::runtime_error("cannot listen on " + where);
  }
  lws_set_log_level(LLL_ERR, nullptr);
  events << "listening on port " << port << std::endl;

  TTimer timer{{}, context, &meeting};
  lws_sul_schedule(context, 0, &timer.Entry, Tick, LWS_US_PER_SEC);
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  while (!stopping && lws_service(context, 0) >= 0) {
  }
  lws_context_destroy(context);
}
