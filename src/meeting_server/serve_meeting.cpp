#include "meeting_server/serve_meeting.h"

#include <ev.h>
#include <libwebsockets.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "meeting_server/metrics_http.h"
#include "meeting_server/proxy_listener.h"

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

// Listens on `port` at `host` (none: every address) with those protocols; its vhost,
// listening. Throws when it cannot.
lws_vhost* Listen(lws_context* context, const char* name, const std::optional<std::string>& host,
                  int port, const lws_protocols* protocols) {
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
  return vhost;
}

// On libev's loop (epoll), which the server runs itself: lws's own poll() loop looks at
// every socket each time one is ready, which at thousands of rooms costs more than the
// relaying does.
lws_context* CreateContext(TMeetingSockets& sockets, void** loop) {
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS | LWS_SERVER_OPTION_LIBEV;
  info.foreign_loops = loop;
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
// A signal ends the loop's wait, and the second's timer bounds it. Draining, the
// balancer's port closes: its checks fail, and it sends new rooms to other instances
// while the open ones go on here.
void Serve(struct ev_loop* loop, TMeetingSockets& sockets, int drain_seconds,
           std::unique_ptr<TProxyListener>& balancer, std::ostream& events) {
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> deadline, closed_at;
  while (!interrupted) {
    ev_run(loop, EVRUN_ONCE);
    if (!terminated) continue;
    const TClock::time_point now = TClock::now();
    if (!deadline) {
      sockets.Drain();
      balancer.reset();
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

namespace {

// What the balancer's port needs of the server: the default vhost, whose WebSockets
// its connections become.
std::unique_ptr<TProxyListener> ListenForBalancer(const TMeetingServerOptions& options,
                                                  struct ev_loop* loop, lws_context* context,
                                                  TMeetingSockets& sockets) {
  if (!options.Balancer) return nullptr;
  return std::make_unique<TProxyListener>(loop, lws_get_vhost_by_name(context, "default"), sockets,
                                          options.Balancer->At.value(),
                                          options.Balancer->Trusted.value());
}

}  // namespace

void ServeMeeting(TMeetingServerOptions options, TEventLog& log) {
  options.Limits.MaxSockets = SocketsAllowed();
  TMeetingSockets sockets(options.Limits, log);
  std::ostream events(&log);
  // The library's own lines about it are not the server's: the failure is told below.
  lws_set_log_level(0, nullptr);
  struct ev_loop* loop = ev_loop_new(EVFLAG_AUTO);
  void* loops[] = {loop};
  lws_context* context = CreateContext(sockets, loops);
  int port = 0, metrics_port = 0;
  std::unique_ptr<TProxyListener> balancer;
  try {
    port = lws_get_vhost_listen_port(
        Listen(context, "default", options.Bind, options.Port, kProtocols));
    if (options.Metrics)
      metrics_port = lws_get_vhost_listen_port(Listen(context, "metrics",
                                                      options.Metrics->Host.value_or("127.0.0.1"),
                                                      options.Metrics->Port, MetricsProtocols()));
    balancer = ListenForBalancer(options, loop, context, sockets);
  } catch (const std::runtime_error&) {
    lws_context_destroy(context);
    ev_loop_destroy(loop);
    throw;
  }
  lws_set_log_level(LLL_ERR, nullptr);
  events << "listening on port " << port << std::endl;
  if (options.Metrics) events << "metrics on port " << metrics_port << std::endl;
  if (balancer) events << "balancer's connections on port " << balancer->Port() << std::endl;

  TTimer timer{{}, context, &sockets};
  lws_sul_schedule(context, 0, &timer.Entry, Tick, LWS_US_PER_SEC);
  std::signal(SIGINT, Interrupt);
  std::signal(SIGTERM, Terminate);
  Serve(loop, sockets, options.DrainSeconds, balancer, events);
  balancer.reset();
  lws_context_destroy(context);
  ev_loop_destroy(loop);
}
