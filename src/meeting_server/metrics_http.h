#pragma once
// The HTTP side of the server: GET /metrics answers the meeting's figures in
// Prometheus's text format; any other path is 404.
struct lws_protocols;

// The protocols of the metrics' own vhost. The context's user is the TMeetingSockets.
const lws_protocols* MetricsProtocols();
