#include "relay/websocket_transport.h"

#include <libwebsockets.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// How long joining may take before the game gives up on the server.
constexpr auto kJoinTimeout = std::chrono::seconds(10);
// How long the goodbye may take to leave.
constexpr auto kCloseTimeout = std::chrono::seconds(1);
// Datagrams waiting either way beyond these are dropped, as a full socket buffer
// drops them: netplay sends every input again until it is acknowledged.
constexpr std::size_t kMaxQueued = 256;

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int Callback(lws* socket, lws_callback_reasons reason, void* user, void* in, std::size_t size) {
  // Each transport has a context of its own. The `user` of a callback is not always the
  // connection's (for the TLS library's callbacks it is the TLS context).
  auto* transport = static_cast<TWebSocketTransport*>(lws_context_user(lws_get_context(socket)));
  if (!transport) return lws_callback_http_dummy(socket, reason, user, in, size);
  return transport->Event(socket, reason, in, size);
}

const lws_protocols kProtocols[] = {
    {"twinfire-meeting", Callback, 0, kMaxWireMessage, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

}  // namespace

std::optional<TServerUrl> ParseServerUrl(std::string_view text) {
  TServerUrl url;
  std::string_view rest;
  if (text.starts_with("ws://")) {
    rest = text.substr(5);
  } else if (text.starts_with("wss://")) {
    url.Tls = true;
    rest = text.substr(6);
  } else {
    return std::nullopt;
  }
  const std::size_t slash = rest.find('/');
  url.Path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  std::string_view where = rest.substr(0, slash);
  std::string_view port;
  if (where.starts_with('[')) {
    const std::size_t close = where.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.Host = where.substr(1, close - 1);
    where = where.substr(close + 1);
    if (!where.empty() && !where.starts_with(':')) return std::nullopt;
    if (!where.empty()) port = where.substr(1);
  } else {
    const std::size_t colon = where.find(':');
    url.Host = where.substr(0, colon);
    if (colon != std::string_view::npos) port = where.substr(colon + 1);
  }
  if (url.Host.empty() || url.Host.find_first_of(" @?#") != std::string::npos) return std::nullopt;
  if (url.Path.find_first_of(" ?#") != std::string::npos) return std::nullopt;
  url.Port = url.Tls ? 443 : 80;
  if (port.data()) {
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    url.Port = std::stoi(std::string(port));
    if (url.Port < 1 || url.Port > 65535) return std::nullopt;
  }
  return url;
}

TWebSocketTransport::TWebSocketTransport(const TServerUrl& url, const std::string& name,
                                         EMeetingRole role, const TRoomId& room)
    : name_(name), link_(role, room) {
  // The library's own lines are not the game's: what fails is told in the game's words.
  // (Under Wine it logs a closed socket's events as errors.)
  lws_set_log_level(0, nullptr);
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = kProtocols;
  info.gid = -1;
  info.uid = -1;
  info.user = this;
  if (url.Tls) info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
  context_ = lws_create_context(&info);
  if (!context_) throw std::runtime_error("cannot start a WebSocket for " + name_);

  // A load balancer in front of several servers can send both peers of a room to the
  // same one by this path; a single server ignores it.
  std::string path = url.Path;
  if (!path.ends_with('/')) path += '/';
  path += "r/" + RoomHex(room, 8);
  lws_client_connect_info connect;
  std::memset(&connect, 0, sizeof connect);
  connect.context = context_;
  connect.address = url.Host.c_str();
  connect.port = url.Port;
  connect.path = path.c_str();
  connect.host = url.Host.c_str();
  connect.origin = url.Host.c_str();
  connect.ssl_connection = url.Tls ? LCCSCF_USE_SSL : 0;
  connect.local_protocol_name = kProtocols[0].name;
  if (!lws_client_connect_via_info(&connect)) {
    lws_context_destroy(context_);
    throw std::runtime_error("cannot reach the meeting server " + name_);
  }
  thread_ = std::thread([this] { Serve(); });

  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kJoinTimeout,
                    [this] { return link_.Joined() || !link_.Problem().empty(); });
  if (link_.Joined() && link_.JoinProblem().empty()) return;
  const std::string problem = link_.Joined() || !link_.Problem().empty()
                                  ? link_.JoinProblem()
                                  : "no answer from the meeting server " + name_ + " in 10 s";
  lock.unlock();
  Close();  // the constructor throws: the destructor will not run
  throw std::runtime_error(problem);
}

TWebSocketTransport::~TWebSocketTransport() { Close(); }

void TWebSocketTransport::Close() {
  if (!context_) return;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    lws_cancel_service(context_);
    changed_.wait_for(lock, kCloseTimeout, [this] { return finished_; });
    abandoned_ = true;
  }
  lws_cancel_service(context_);
  thread_.join();
  lws_context_destroy(context_);
  context_ = nullptr;
}

void TWebSocketTransport::Serve() {
  while (lws_service(context_, 0) >= 0) {
    std::lock_guard lock(mutex_);
    if (finished_ || abandoned_) break;
  }
}

void TWebSocketTransport::Queue(std::vector<std::uint8_t> message) {
  if (outgoing_.Count() >= kMaxQueued) return;
  outgoing_.Push(message);
  lws_cancel_service(context_);
}

void TWebSocketTransport::Send(const TDatagram& datagram) {
  auto message = TRelayLink::Wrap(datagram.Bytes);
  std::lock_guard lock(mutex_);
  if (message && !finished_) Queue(std::move(*message));
}

std::optional<TDatagram> TWebSocketTransport::Poll() {
  std::lock_guard lock(mutex_);
  if (auto keep_alive = link_.KeepAlive(SteadyMs())) Queue(std::move(*keep_alive));
  if (incoming_.empty()) return std::nullopt;
  TDatagram datagram{name_, std::move(incoming_.front())};
  incoming_.pop_front();
  return datagram;
}

std::string TWebSocketTransport::Problem() const {
  std::lock_guard lock(mutex_);
  return link_.Problem();
}

int TWebSocketTransport::Event(lws* socket, int reason, void* in, std::size_t size) {
  std::lock_guard lock(mutex_);
  switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
      socket_ = socket;
      // Nothing waits before it: the game sends only once the transport has joined.
      outgoing_.Push(link_.Join());
      lws_callback_on_writable(socket);
      return 0;
    case LWS_CALLBACK_CLIENT_RECEIVE: {
      const EIncoming got = message_.Add(socket, in, size);
      if (got == EIncoming::Partial) return 0;
      if (got != EIncoming::Whole) {
        link_.Closed("the meeting server sent a message this game does not know");
        return -1;
      }
      auto datagram = link_.Receive(message_.Take());
      if (datagram && incoming_.size() < kMaxQueued) incoming_.push_back(std::move(*datagram));
      changed_.notify_all();
      return link_.Problem().empty() ? 0 : -1;
    }
    case LWS_CALLBACK_CLIENT_WRITEABLE: {
      if (!outgoing_.WriteNext(socket)) return -1;
      if (!outgoing_.Empty()) {
        lws_callback_on_writable(socket);
      } else if (stopping_) {
        lws_close_reason(socket, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
        return -1;
      }
      return 0;
    }
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
      // Another thread queued a message or asks to stop.
      if (socket_ && (!outgoing_.Empty() || stopping_)) lws_callback_on_writable(socket_);
      if (!socket_ && stopping_) finished_ = true;
      changed_.notify_all();
      return 0;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      link_.Closed("cannot reach the meeting server " + name_ + ": " +
                   (in ? std::string(static_cast<const char*>(in),
                                     strnlen(static_cast<const char*>(in), 200))
                       : std::string("no connection")));
      finished_ = true;
      changed_.notify_all();
      return 0;
    case LWS_CALLBACK_CLIENT_CLOSED:
      link_.Closed("the meeting server " + name_ + " closed the connection");
      socket_ = nullptr;
      finished_ = true;
      changed_.notify_all();
      return 0;
    default: return 0;
  }
}
