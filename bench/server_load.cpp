// twinfire-server under relayed rooms on the loopback, driven at the games' own rate:
// ROOMS rooms of two WebSocket clients, each sending a 60-byte Relay message RATE times
// a second to the other for SECONDS seconds. Measures the server's CPU time over the
// sending (from /proc), its memory (VmRSS) empty, with the rooms open and at the end,
// how many messages arrived, and how long each took from its send to its arrival.
// Prints Markdown (docs/performance.md).
//
//   twinfire-server-load TWINFIRE_SERVER [ROOMS [RATE [SECONDS [THREADS]]]]
//
// THREADS (default 2) share the clients, each on one epoll set. Bounded: at most 5,000
// rooms, 60 s and 16 threads; the server is started on 127.0.0.1 and
// stopped at the end. The clients are written against the server's own framing only
// (a bench of one server: the handshake's answer is not checked).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPayload = 60;
constexpr std::size_t kFrame = 2 + 1 + kPayload;  // as the server sends it: unmasked
using TClock = std::chrono::steady_clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now().time_since_epoch())
      .count();
}

struct TServer {
  pid_t Pid = 0;
  int Port = 0;
};

// Starts the server with its standard output on a pipe, and reads the port it names.
TServer Start(const char* program) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  TServer server;
  server.Pid = fork();
  if (server.Pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(program, program, "--port", "0", "--bind", "127.0.0.1", "--max-rooms", "10000",
          "--connections-per-address", "100000", "--rooms-per-address", "100000",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  if (std::sscanf(line.c_str(), "listening on port %d", &server.Port) != 1)
    throw std::runtime_error("the server said: " + line);
  // Its room events, two lines a room, are read and let go: a full pipe would stop it.
  std::thread([reader = out[0]] {
    char bytes[4096];
    while (read(reader, bytes, sizeof bytes) > 0) {
    }
  }).detach();
  return server;
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  text = text.substr(text.rfind(')') + 2);
  unsigned long long field[13] = {};
  std::sscanf(text.c_str(), "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &field[11],
              &field[12]);
  return static_cast<double>(field[11] + field[12]) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// A client frame: binary, final, masked with a zero mask (the server unmasks any).
std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame(6 + payload.size(), 0);
  frame[0] = 0x82;
  frame[1] = static_cast<std::uint8_t>(0x80 | payload.size());
  std::memcpy(frame.data() + 6, payload.data(), payload.size());
  return frame;
}

void SendAll(int socket, const std::vector<std::uint8_t>& bytes) {
  if (send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("a client could not send");
}

void ReadExactly(int socket, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = recv(socket, bytes.data() + got, size - got, 0);
    if (n <= 0) throw std::runtime_error("a client was closed while joining");
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace

namespace {

// A WebSocket to the server, its handshake done; blocking until the rooms play.
int Connect(int port) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (client < 0 || connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect; ulimit -n too low?");
  const int one = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A server that stops reading ends the run instead of holding it.
  const timeval patience{2, 0};
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  const std::string request =
      "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Protocol: twinfire-meeting\r\n\r\n";
  SendAll(client, std::vector<std::uint8_t>(request.begin(), request.end()));
  std::string answer;
  char c = 0;
  while (!answer.ends_with("\r\n\r\n") && recv(client, &c, 1, 0) == 1) answer += c;
  if (!answer.starts_with("HTTP/1.1 101")) throw std::runtime_error("no WebSocket: " + answer);
  return client;
}

// Opens room `index` with a host and a joiner: Joined, Joined and PeerArrived read.
std::pair<int, int> OpenRoom(int port, std::size_t index) {
  std::vector<std::uint8_t> join(34, 0);
  join[0] = 1;  // Join
  std::memcpy(join.data() + 2, &index, sizeof index);
  const int host = Connect(port), joiner = Connect(port);
  join[1] = 1;  // host
  SendAll(host, Frame(join));
  ReadExactly(host, 4);
  join[1] = 2;  // joiner
  SendAll(joiner, Frame(join));
  ReadExactly(joiner, 4);
  ReadExactly(host, 3);
  return {host, joiner};
}

struct TReceiver {
  std::vector<std::uint8_t> Pending;  // the start of a frame whose rest is to come
};

struct TTally {
  std::uint64_t Sent = 0, Received = 0;
  std::vector<std::int64_t> LatencyNs;
};

// Reads what a client has; each whole frame is a Relay whose payload starts with the
// time it was sent.
void Receive(int socket, TReceiver& receiver, TTally& tally) {
  std::uint8_t bytes[16384];
  const ssize_t n = recv(socket, bytes, sizeof bytes, MSG_DONTWAIT);
  if (n <= 0) return;
  receiver.Pending.insert(receiver.Pending.end(), bytes, bytes + n);
  const std::int64_t now = NowNs();
  std::size_t at = 0;
  for (; receiver.Pending.size() - at >= kFrame; at += kFrame) {
    std::int64_t sent = 0;
    std::memcpy(&sent, receiver.Pending.data() + at + 3, sizeof sent);
    ++tally.Received;
    if (tally.LatencyNs.size() < 2'000'000) tally.LatencyNs.push_back(now - sent);
  }
  receiver.Pending.erase(receiver.Pending.begin(),
                         receiver.Pending.begin() + static_cast<std::ptrdiff_t>(at));
}

// Every client sends one Relay each tick, RATE ticks a second, for `seconds`, and reads
// what comes between ticks; then reads for one second more. All on one epoll set: one
// wait serves every client that has something.
TTally Relay(std::span<const int> clients, int rate, int seconds, TClock::time_point start) {
  const int poller = epoll_create1(0);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    epoll_event event{EPOLLIN, {.u64 = i}};
    epoll_ctl(poller, EPOLL_CTL_ADD, clients[i], &event);
  }
  std::vector<TReceiver> receivers(clients.size());
  TTally tally;
  std::vector<std::uint8_t> relay(1 + kPayload, 0);
  relay[0] = 6;  // Relay
  std::vector<std::uint8_t> frame = Frame(relay);
  const auto tick = std::chrono::nanoseconds(1'000'000'000 / rate);
  const TClock::time_point stop = start + std::chrono::seconds(seconds);
  TClock::time_point next = start;
  std::vector<epoll_event> ready(4096);
  while (TClock::now() < stop + std::chrono::seconds(1)) {
    if (TClock::now() >= next && next < stop) {
      for (const int client : clients) {
        const std::int64_t now = NowNs();
        std::memcpy(frame.data() + 6 + 1, &now, sizeof now);
        SendAll(client, frame);
        ++tally.Sent;
      }
      // Behind, it skips ticks rather than send them at once, past the server's rate.
      next = std::max(next + tick, TClock::now());
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - TClock::now());
    const int n =
        epoll_wait(poller, ready.data(), static_cast<int>(ready.size()),
                   next < stop ? static_cast<int>(std::max<std::int64_t>(wait.count(), 0)) : 10);
    for (int i = 0; i < n; ++i)
      Receive(clients[ready[i].data.u64], receivers[ready[i].data.u64], tally);
  }
  close(poller);
  return tally;
}

// The clients shared among `threads` threads, each relaying its share as above, on the
// same ticks: one thread cannot send and read at the rate of thousands of rooms.
TTally RelayOnThreads(const std::vector<int>& clients, int rate, int seconds, int threads) {
  std::vector<TTally> tallies(static_cast<std::size_t>(threads));
  std::vector<std::thread> running;
  const TClock::time_point start = TClock::now() + std::chrono::milliseconds(100);
  const std::size_t share = (clients.size() + tallies.size() - 1) / tallies.size();
  for (std::size_t t = 0; t < tallies.size(); ++t) {
    const std::size_t first = std::min(clients.size(), t * share);
    const std::span<const int> mine(clients.data() + first,
                                    std::min(share, clients.size() - first));
    running.emplace_back([&tally = tallies[t], mine, rate, seconds, start] {
      std::this_thread::sleep_until(start);
      tally = Relay(mine, rate, seconds, start);
    });
  }
  TTally all;
  for (std::size_t t = 0; t < tallies.size(); ++t) {
    running[t].join();
    all.Sent += tallies[t].Sent;
    all.Received += tallies[t].Received;
    all.LatencyNs.insert(all.LatencyNs.end(), tallies[t].LatencyNs.begin(),
                         tallies[t].LatencyNs.end());
  }
  return all;
}

double Percentile(std::vector<std::int64_t>& values, double fraction) {
  if (values.empty()) return 0;
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * (values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return static_cast<double>(*at) / 1e6;
}

}  // namespace

namespace {

struct TFigures {
  std::size_t Rooms = 0, Connections = 0;
  int Rate = 0, Seconds = 0;
  double OpenedS = 0, RssEmpty = 0, RssOpen = 0, RssEnd = 0, CpuS = 0;
};

void Print(const TFigures& f, TTally& tally) {
  std::printf("| figure | |\n|---|---:|\n");
  std::printf("| rooms, connections | %zu, %zu (opened in %.1f s) |\n", f.Rooms, f.Connections,
              f.OpenedS);
  std::printf("| messages asked | %zu a second (%d a second each way a room) |\n",
              f.Connections * static_cast<std::size_t>(f.Rate), f.Rate);
  std::printf("| messages sent, arrived | %llu, %llu (%.0f a second) |\n",
              static_cast<unsigned long long>(tally.Sent),
              static_cast<unsigned long long>(tally.Received), tally.Received / double(f.Seconds));
  std::printf("| server memory: empty, rooms open, after relaying | %.1f MB, %.1f MB, %.1f MB |\n",
              f.RssEmpty, f.RssOpen, f.RssEnd);
  std::printf("| memory per room (two connections) | %.1f KB |\n",
              (f.RssOpen - f.RssEmpty) * 1024.0 / static_cast<double>(f.Rooms));
  // Every message sent was read by the server and passed on, but not every one was
  // read by these clients in the time: the two bound the cost of one.
  std::printf(
      "| server CPU | %.1f %% of a core; %.2f us per message sent, %.2f per one arrived |\n",
      100.0 * f.CpuS / (f.Seconds + 1.0),
      1e6 * f.CpuS / double(std::max<std::uint64_t>(tally.Sent, 1)),
      1e6 * f.CpuS / double(std::max<std::uint64_t>(tally.Received, 1)));
  // A room relays 2 * RATE messages a second; each costs what one that arrived did.
  std::printf(
      "| rooms one core relays at this rate | %.0f |\n",
      double(std::max<std::uint64_t>(tally.Received, 1)) / std::max(f.CpuS, 1e-9) / (2.0 * f.Rate));
  std::printf("| send to arrival through the server: p50, p99 | %.2f ms, %.2f ms |\n",
              Percentile(tally.LatencyNs, 0.5), Percentile(tally.LatencyNs, 0.99));
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 2 || argc > 6) {
    std::fprintf(
        stderr, "usage: twinfire-server-load TWINFIRE_SERVER [ROOMS [RATE [SECONDS [THREADS]]]]\n");
    return 2;
  }
  TFigures f;
  f.Rooms = static_cast<std::size_t>(std::clamp(argc > 2 ? std::stoi(argv[2]) : 1000, 1, 5000));
  f.Rate = std::clamp(argc > 3 ? std::stoi(argv[3]) : 60, 1, 120);
  f.Seconds = std::clamp(argc > 4 ? std::stoi(argv[4]) : 10, 1, 60);
  const int threads = std::clamp(argc > 5 ? std::stoi(argv[5]) : 2, 1, 16);
  // The server and these clients each hold a descriptor a connection.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  signal(SIGPIPE, SIG_IGN);

  const TServer server = Start(argv[1]);
  f.RssEmpty = RssMb(server.Pid);
  std::vector<int> clients;
  const TClock::time_point opening = TClock::now();
  for (std::size_t i = 0; i < f.Rooms; ++i) {
    const auto [host, joiner] = OpenRoom(server.Port, i);
    clients.push_back(host);
    clients.push_back(joiner);
  }
  f.Connections = clients.size();
  f.OpenedS = std::chrono::duration<double>(TClock::now() - opening).count();
  f.RssOpen = RssMb(server.Pid);
  const double cpu_before = CpuSeconds(server.Pid);
  TTally tally = RelayOnThreads(clients, f.Rate, f.Seconds, threads);
  f.CpuS = CpuSeconds(server.Pid) - cpu_before;
  f.RssEnd = RssMb(server.Pid);
  kill(server.Pid, SIGINT);
  waitpid(server.Pid, nullptr, 0);
  Print(f, tally);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "twinfire-server-load: %s\n", error.what());
  return 1;
}
