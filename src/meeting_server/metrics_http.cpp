/*
 * Answers HTTP requests on the metrics vhost in two callback steps. On the request, Answer builds
 * the body from the TMeetingSockets held as the context's user, writes the headers at once and
 * copies the body into the per-connection TResponse that lws allocates. On the next writable
 * callback the body goes out as the final write. Returning -1 at any step closes the connection.
 */
#include "meeting_server/metrics_http.h"

#include <libwebsockets.h>

#include <cstring>
#include <string>
#include <string_view>

#include "meeting_server/meeting_sockets.h"

namespace {

// What a request is answered with, kept from its headers to its body.
struct TResponse {
  std::size_t Size;
  unsigned char Bytes[LWS_PRE + 32 * 1024];  // the figures are a few KiB
};

int Answer(lws* socket, TResponse& response, const char* path) {
  const auto* sockets = static_cast<TMeetingSockets*>(lws_context_user(lws_get_context(socket)));
  const bool found = std::string_view(path) == "/metrics";
  const std::string body = found ? sockets->Metrics() : "not found\n";
  // A body that will not fit the buffer closes the connection rather than being cut short; LWS_PRE
  // bytes stay free in front for lws.
  if (body.size() > sizeof response.Bytes - LWS_PRE) return -1;
  unsigned char headers[LWS_PRE + 512];
  // end stops a byte short of the buffer, and at advances as each header is added.
  unsigned char *start = headers + LWS_PRE, *at = start, *end = headers + sizeof headers - 1;
  if (lws_add_http_common_headers(socket, found ? HTTP_STATUS_OK : HTTP_STATUS_NOT_FOUND,
                                  "text/plain; version=0.0.4; charset=utf-8", body.size(), &at,
                                  end) ||
      lws_finalize_write_http_header(socket, start, &at, end))
    return -1;
  std::memcpy(response.Bytes + LWS_PRE, body.data(), body.size());
  response.Size = body.size();
  lws_callback_on_writable(socket);
  return 0;
}

int Callback(lws* socket, lws_callback_reasons reason, void* user, void* in, std::size_t size) {
  auto* response = static_cast<TResponse*>(user);
  switch (reason) {
    case LWS_CALLBACK_HTTP: return Answer(socket, *response, static_cast<const char*>(in));
    case LWS_CALLBACK_HTTP_WRITEABLE:
      // A short write is taken as failure and closes the connection.
      if (lws_write(socket, response->Bytes + LWS_PRE, response->Size, LWS_WRITE_HTTP_FINAL) <
          static_cast<int>(response->Size))
        return -1;
      // Nonzero means the connection is not kept for another request, so it is closed.
      return lws_http_transaction_completed(socket) ? -1 : 0;
    // Every other reason gets lws's default HTTP handling.
    default: return lws_callback_http_dummy(socket, reason, user, in, size);
  }
}

// The all-null entry marks the end of the list for lws.
const lws_protocols kProtocols[] = {{"http", Callback, sizeof(TResponse), 0, 0, nullptr, 0},
                                    {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

}  // namespace

const lws_protocols* MetricsProtocols() { return kProtocols; }
