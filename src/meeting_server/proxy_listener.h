#pragma once
// A port for a trusted balancer's connections: each starts with a PROXY header naming
// its client (meeting_server/proxy_header.h), read here before lws is given the socket,
// so that the limits by address count the client and not
// the balancer. Connections from any other address are closed unread: anyone else could
// name any client.
#include <sys/socket.h>

#include <memory>
#include <unordered_map>

#include "meeting_server/meeting_sockets.h"
#include "server/listen_address.h"

struct ev_loop;
struct lws_vhost;

class TProxyListener {
 public:
  // Listens at `at` (its host none: every address); throws std::runtime_error when it
  // cannot. The loop is lws's own, so that what is adopted runs on it.
  TProxyListener(struct ev_loop* loop, lws_vhost* vhost, TMeetingSockets& sockets,
                 const TListenAddress& at, const sockaddr_storage& trusted);
  ~TProxyListener();
  TProxyListener(const TProxyListener&) = delete;
  TProxyListener& operator=(const TProxyListener&) = delete;

  int Port() const { return port_; }

  // The loop's calls: the listening socket is ready, or a waiting connection is (or
  // its time is up).
  struct TPending;
  struct TWatchers;
  void Accept();
  void Read(TPending& pending);
  void Drop(int descriptor);

 private:
  void Adopt(TPending& pending, const sockaddr_storage& client);

  struct ev_loop* loop_;
  lws_vhost* vhost_;
  TMeetingSockets& sockets_;
  sockaddr_storage trusted_;
  int listener_ = -1, port_ = 0;
  std::unique_ptr<TWatchers> watchers_;
  std::unordered_map<int, std::unique_ptr<TPending>> pending_;
};

// The address an operator names as the trusted balancer (IPv4 or IPv6, numeric); none
// when it is not one.
std::optional<sockaddr_storage> ParseTrustedAddress(const std::string& text);
