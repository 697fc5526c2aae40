#include "meeting_server/serve_meeting.h"

#include <libwebsockets.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "meeting_server/metrics_http.h"

namespace {

// Descriptors kept for the library's own (listening sockets, its wake-up pipe, files
// it opens) and the standard streams: the connections may have the rest. Kept below
// the limit, accept() never fails for want of one, which would leave the listening
// socket ready and the loop spinning on it.
constexpr rlim_t kSpareDescriptors = 32;

volatile std::sig_atomic_t interrupted = 0, terminated = 0;

void Interrupt(int) { interrupted = 1; }
void Terminate(int) { terminated = 1; }

int Callback(lws* socket, lws_callback_reasons reason, void* user, void* in, std::size_t size) {
  auto* sockets = static_cast<TMeetingSockets*>(lws_context_user(lws_get_context(socket)));
  switch (reason) {
    case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
      return sockets->Admit(static_cast<lws_filter_network_conn_args*>(user)->cli_addr) ? 0 : -1;
    case LWS_CALLBACK_SERVER_NEW_CLIENT_INSTANTIATED: sockets->Accepted(socket); return 0;
    case LWS_CALLBACK_ESTABLISHED: sockets->Opened(socket); return 0;
    case LWS_CALLBACK_RECEIVE: sockets->Received(socket, in, size); return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE: return sockets->Writable(socket) ? 0 : -1;
    case LWS_CALLBACK_CLOSED: sockets->Closed(socket); return 0;
    case LWS_CALLBACK_WSI_DESTROY: sockets->Destroyed(socket); return 0;
    default: return lws_callback_http_dummy(socket, reason, user, in, size);
  }
}

const lws_protocols kProtocols[] = {
    {"twinfire-meeting", Callback, 0, kMaxWireMessage, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

std::size_t SocketsAllowed() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  return limit.rlim_cur > 2 * kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors
                                                : limit.rlim_cur / 2;
}

// Listens on `port` at `host` (none: every address) with those protocols; the port it
// listens on. Throws when it cannot.
int Listen(lws_context* context, const char* name, const std::optional<std::string>& host, int port,
           const lws_protocols* protocols) {
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.vhost_name = name;
  info.port = port;
  info.iface = host ? host->c_str() : nullptr;
  // An IPv4 address is looked up among the IPv4 addresses only: in an IPv6 socket the
  // library does not find it, and would listen on every address instead.
  if (host && host->find(':') == std::string::npos) info.options |= LWS_SERVER_OPTION_DISABLE_IPV6;
  info.protocols = protocols;
  // A client that stops answering is found out without waiting for the quiet time.
  info.ka_time = 60;
  info.ka_probes = 3;
  info.ka_interval = 10;
  lws_vhost* vhost = lws_create_vhost(context, &info);
  // An address the machine does not have leaves a vhost without a listening socket,
  // which the library does not count as a failure.
  const int listening = vhost ? lws_get_vhost_listen_port(vhost) : 0;
  if (listening <= 0)
    throw std::runtime_error("cannot listen on " + (host ? *host + " " : std::string()) + "port " +
                             std::to_string(port));
  return listening;
}

lws_context* CreateContext(TMeetingSockets& sockets) {
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
  info.gid = -1;
  info.uid = -1;
  info.user = &sockets;
  // A connection has this long for its handshake: it holds a descriptor meanwhile.
  info.timeout_secs = 10;
  lws_context* context = lws_create_context(&info);
  if (!context) throw std::runtime_error("cannot start the server's event loop");
  return context;
}

struct TTimer {
  lws_sorted_usec_list_t Entry;  // first: lws hands back a pointer to it
  lws_context* Context;
  TMeetingSockets* Sockets;
};

void Tick(lws_sorted_usec_list_t* entry) {
  auto* timer = reinterpret_cast<TTimer*>(entry);
  timer->Sockets->Tick();
  lws_sul_schedule(timer->Context, 0, &timer->Entry, Tick, LWS_US_PER_SEC);
}

}  // namespace

namespace {

// Serves until SIGINT; after SIGTERM, until no room is left, closing what is left
// once the drain's time is up and giving its peers a second to take their Error.
void Serve(lws_context* context, TMeetingSockets& sockets, int drain_seconds,
           std::ostream& events) {
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> deadline, closed_at;
  while (!interrupted && lws_service(context, 0) >= 0) {
    if (!terminated) continue;
    const TClock::time_point now = TClock::now();
    if (!deadline) {
      sockets.Drain();
      deadline = now + std::chrono::seconds(drain_seconds);
      events << "draining: " << sockets.Rooms() << " rooms open, any left closed in "
             << drain_seconds << " s" << std::endl;
    }
    if (closed_at) {
      if (sockets.Sockets() == 0 || now - *closed_at >= std::chrono::seconds(1)) return;
    } else if (sockets.Rooms() == 0) {
      return;
    } else if (now >= *deadline) {
      sockets.CloseAll();
      closed_at = now;
    }
  }
}

}  // namespace

void ServeMeeting(TMeetingServerOptions options, std::ostream& events) {
  options.Limits.MaxSockets = SocketsAllowed();
  TMeetingSockets sockets(options.Limits, events);
  // The library's own lines about it are not the server's: the failure is told below.
  lws_set_log_level(0, nullptr);
  lws_context* context = CreateContext(sockets);
  int port = 0, metrics_port = 0;
  try {
    port = Listen(context, "default", options.Bind, options.Port, kProtocols);
    if (options.Metrics)
      metrics_port = Listen(context, "metrics", options.Metrics->Host.value_or("127.0.0.1"),
                            options.Metrics->Port, MetricsProtocols());
  } catch (const std::runtime_error&) {
    lws_context_destroy(context);
    throw;
  }
  lws_set_log_level(LLL_ERR, nullptr);
  events << "listening on port " << port << std::endl;
  if (options.Metrics) events << "metrics on port " << metrics_port << std::endl;

  TTimer timer{{}, context, &sockets};
  lws_sul_schedule(context, 0, &timer.Entry, Tick, LWS_US_PER_SEC);
  std::signal(SIGINT, Interrupt);
  std::signal(SIGTERM, Terminate);
  Serve(context, sockets, options.DrainSeconds, events);
  lws_context_destroy(context);
}
