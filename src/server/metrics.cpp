/*
 * Renders the server's figures in the Prometheus text format: each metric is a HELP line, a TYPE
 * line and its samples, and every name starts with twinfire_. The text is built afresh on each
 * call from the figures given, and nothing is kept between calls.
 */
#include "server/metrics.h"

#include <string_view>

namespace {

// The label of each ECloseReason, by its value.
constexpr std::string_view kReasonLabels[kCloseReasons + 1] = {"",
                                                               "malformed",
                                                               "room_full",
                                                               "role_taken",
                                                               "server_full",
                                                               "too_fast",
                                                               "too_many_connections",
                                                               "quiet",
                                                               "backlog",
                                                               "too_many_rooms",
                                                               "draining"};

void Metric(std::string& text, std::string_view name, std::string_view type,
            std::string_view help) {
  text += "# HELP twinfire_" + std::string(name) + " " + std::string(help) + "\n";
  text += "# TYPE twinfire_" + std::string(name) + " " + std::string(type) + "\n";
}

// The labels come already formatted, as reason="quiet". An empty string leaves the braces off, so
// a sample reads twinfire_rooms 12.
void Value(std::string& text, std::string_view name, std::uint64_t value,
           std::string_view labels = "") {
  text += "twinfire_" + std::string(name) +
          (labels.empty() ? "" : "{" + std::string(labels) + "}") + " " + std::to_string(value) +
          "\n";
}

}  // namespace

std::string MetricsText(const TServerFigures& figures) {
  std::string text;
  Metric(text, "rooms", "gauge", "Rooms open.");
  Value(text, "rooms", figures.Rooms);
  Metric(text, "connections", "gauge", "WebSocket connections of the meeting.");
  Value(text, "connections", figures.Connections);
  Metric(text, "sockets", "gauge", "TCP connections, those still in their handshake too.");
  Value(text, "sockets", figures.Sockets);
  Metric(text, "draining", "gauge", "1 once the server stops opening rooms to stop.");
  // The flag is written as 0 or 1, because a sample's value is a number.
  Value(text, "draining", figures.Draining ? 1 : 0);
  Metric(text, "rooms_opened_total", "counter", "Rooms opened.");
  Value(text, "rooms_opened_total", figures.Meeting.RoomsOpened);
  Metric(text, "messages_relayed_total", "counter", "Signal and Relay messages passed on.");
  Value(text, "messages_relayed_total", figures.Meeting.MessagesRelayed);
  Metric(text, "bytes_relayed_total", "counter", "Bytes of the messages passed on.");
  Value(text, "bytes_relayed_total", figures.Meeting.BytesRelayed);
  Metric(text, "refused_total", "counter", "Connections closed with an Error, by its reason.");
  // The loop starts at 1, passing over the unused slot, and writes every reason even at 0, so each
  // reason's series exists from the first scrape.
  for (std::size_t reason = 1; reason <= kCloseReasons; ++reason)
    Value(text, "refused_total", figures.Meeting.Refused[reason],
          "reason=\"" + std::string(kReasonLabels[reason]) + "\"");
  Metric(text, "dropped_total", "counter", "Connections closed as soon as accepted, by why.");
  // These two reasons come from the server's own figures rather than the meeting's counts of Error
  // messages sent.
  Value(text, "dropped_total", figures.DroppedForAddress, "reason=\"address\"");
  Value(text, "dropped_total", figures.DroppedForDescriptors, "reason=\"descriptors\"");
  Metric(text, "log_lines_dropped_total", "counter",
         "Lines of the log dropped while its reader did not keep up.");
  Value(text, "log_lines_dropped_total", figures.LogLinesDropped);
  return text;
}
