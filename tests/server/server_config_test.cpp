// What an operator writes for the meeting server: its configuration file, the address
// of its metrics, and the metrics it serves there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/config_file.h"
#include "server/listen_address.h"
#include "server/metrics.h"

namespace {

TEST(ServerConfig, ReadsKeysAndValuesPastBlanksAndComments) {
  const auto entries =
      ParseConfig("# the public server\n\nport = 24643\r\n  max-rooms=5000  \nbind = ::\n");
  // Entries come back in file order, each as its line number, key and value, so one comparison
  // checks all three.
  const std::vector<TConfigEntry> expected = {
      {3, "port", "24643"}, {4, "max-rooms", "5000"}, {5, "bind", "::"}};
  EXPECT_EQ(entries, expected);
}

// One text that must be refused, with the line number and the exact message its EConfigLine must
// carry.
struct TBadConfig {
  std::string Text;
  int Line;
  std::string Problem;
};

TEST(ServerConfig, RefusesEachBadLineByItsNumber) {
  const std::vector<TBadConfig> cases = {
      {"port 24643\n", 1, "not a \"key = value\" line"},
      {"# ok\n--port = 1\n", 2, "not an option's name: \"--port\""},
      {"port =\n", 1, "port has no value"},
      {"Port = 1\n", 1, "not an option's name: \"Port\""},
      {"port = 1\n\nport = 2\n", 3, "port is given more than once"},
  };
  for (const TBadConfig& test : cases) {
    try {
      ParseConfig(test.Text);
      // Reached only when ParseConfig returned normally, which is wrong for every case of this
      // table.
      ADD_FAILURE() << test.Text << " was read";
    } catch (const EConfigLine& error) {
      EXPECT_EQ(error.Line, test.Line) << test.Text;
      EXPECT_EQ(std::string(error.what()), test.Problem) << test.Text;
    }
  }
}

// A nullopt Host with a port is a bare port number that names no host.
struct TAddressCase {
  std::string Text;
  std::optional<std::string> Host;
  int Port;  // -1: refused
};

// An IPv6 host is read only in brackets with a colon before the port, so "::1:9100" and
// "[::1]9100" are refused. Ports run 0 to 65535, so "65536" and "-1" fail. An empty host or port,
// or a space in the host, is refused too.
TEST(ServerListenAddress, ReadsEachCaseOfTheTable) {
  const std::vector<TAddressCase> cases = {
      {"9100", std::nullopt, 9100},
      {"0", std::nullopt, 0},
      {"127.0.0.1:9100", "127.0.0.1", 9100},
      {"[::1]:9100", "::1", 9100},
      {"[::]:1", "::", 1},
      {"::1:9100", std::nullopt, -1},
      {"65536", std::nullopt, -1},
      {"host:", std::nullopt, -1},
      {":9100", std::nullopt, -1},
      {"[::1]9100", std::nullopt, -1},
      {"-1", std::nullopt, -1},
      {"a b:1", std::nullopt, -1},
  };
  for (const TAddressCase& test : cases) {
    const auto address = ParseListenAddress(test.Text);
    // Whether there is a result must match the table first. ASSERT stops the test here, so the
    // dereferences below never touch an empty optional.
    ASSERT_EQ(address.has_value(), test.Port >= 0) << test.Text;
    if (!address) continue;
    EXPECT_EQ(address->Host, test.Host) << test.Text;
    EXPECT_EQ(address->Port, test.Port) << test.Text;
  }
}

// Only some figures are set. Every close reason must still get its labelled line, even at zero, as
// "draining" shows.
TEST(ServerMetrics, ArePrometheusTextWithEveryReason) {
  TServerFigures figures;
  figures.Rooms = 3;
  figures.Sockets = 9;
  figures.Meeting.BytesRelayed = 12345;
  // Refused is indexed by the close reason's numeric value.
  figures.Meeting.Refused[static_cast<std::size_t>(ECloseReason::Backlog)] = 2;
  figures.DroppedForDescriptors = 7;
  figures.LogLinesDropped = 4;
  const std::string text = MetricsText(figures);
  // Each expected piece is looked for as a substring, so the order of the metrics and any lines
  // between them do not matter.
  for (const std::string line :
       {"# TYPE twinfire_rooms gauge\ntwinfire_rooms 3\n", "twinfire_sockets 9\n",
        "# TYPE twinfire_bytes_relayed_total counter\ntwinfire_bytes_relayed_total 12345\n",
        "twinfire_refused_total{reason=\"backlog\"} 2\n",
        "twinfire_refused_total{reason=\"draining\"} 0\n",
        "twinfire_dropped_total{reason=\"descriptors\"} 7\n",
        "# TYPE twinfire_log_lines_dropped_total counter\ntwinfire_log_lines_dropped_total 4\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
  // The text ends with a line end, so its last line is complete.
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
