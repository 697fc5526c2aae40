/* Delays, reorders and loses the packets of one NFQUEUE queue, the network
 * conditions a test bench needs where the kernel has no netem:
 *
 *   delayer --queue N [--delay MS] [--jitter MS] [--loss PERCENT] [--seed N]
 *
 * Each packet is dropped with probability LOSS, or held and accepted after
 * DELAY +- JITTER ms (uniform), so that packets overtake each other as on a
 * real route. The kernel keeps the packets; this program keeps only their ids,
 * in a list of fixed size: a packet that finds it full is dropped and counted.
 * The same seed makes the same choices for the same packets. On SIGTERM or
 * SIGINT it prints one line: packets seen, dropped (by chance and for want of
 * room) and the most held at once. */
#define _GNU_SOURCE /* ppoll: waits finer than a millisecond */
#include <arpa/inet.h>
#include <errno.h>
#include <inttypes.h>
#include <libnetfilter_queue/libnetfilter_queue.h>
#include <linux/netfilter.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>

enum { HOLD_MAX = 1024 };

struct held {
  uint32_t id;
  int64_t due_ns;
};

struct delayer {
  struct nfq_q_handle *queue;
  int64_t delay_ns, jitter_ns;
  double loss;
  uint64_t random_state;
  struct held held[HOLD_MAX];
  size_t held_count, held_max;
  uint64_t packets, lost, overflowed;
};

static volatile sig_atomic_t stopping;

static void stop(int signal_number) {
  (void)signal_number;
  stopping = 1;
}

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

/* splitmix64: small, and the same sequence on every machine for a seed. */
static double uniform01(struct delayer *d) {
  uint64_t z = (d->random_state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  return (double)(z >> 11) / 9007199254740992.0; /* 2^53 */
}

static int arrived(struct nfq_q_handle *queue, struct nfgenmsg *message, struct nfq_data *packet,
                   void *data) {
  struct delayer *d = data;
  struct nfqnl_msg_packet_hdr *header = nfq_get_msg_packet_hdr(packet);
  (void)message;
  if (!header) return 0;
  uint32_t id = ntohl(header->packet_id);
  d->packets++;
  if (uniform01(d) * 100.0 < d->loss) {
    d->lost++;
    return nfq_set_verdict(queue, id, NF_DROP, 0, NULL);
  }
  if (d->held_count == HOLD_MAX) {
    d->overflowed++;
    return nfq_set_verdict(queue, id, NF_DROP, 0, NULL);
  }
  double offset = (2.0 * uniform01(d) - 1.0) * (double)d->jitter_ns;
  int64_t wait = d->delay_ns + (int64_t)offset;
  d->held[d->held_count++] = (struct held){id, now_ns() + (wait > 0 ? wait : 0)};
  if (d->held_count > d->held_max) d->held_max = d->held_count;
  return 0;
}

/* Accepts every packet whose time has come; returns when the next one's is (or -1). */
static int64_t release_due(struct delayer *d) {
  int64_t now = now_ns(), next = -1;
  for (size_t i = 0; i < d->held_count;) {
    if (d->held[i].due_ns <= now) {
      nfq_set_verdict(d->queue, d->held[i].id, NF_ACCEPT, 0, NULL);
      d->held[i] = d->held[--d->held_count];
      continue;
    }
    if (next < 0 || d->held[i].due_ns < next) next = d->held[i].due_ns;
    i++;
  }
  return next;
}

static int usage(void) {
  fputs("usage: delayer --queue N [--delay MS] [--jitter MS] [--loss PERCENT] [--seed N]\n",
        stderr);
  return 2;
}

/* TEXT as a number in [LOW, HIGH]; anything else clears *ok. */
static double parse_number(const char *text, double low, double high, int *ok) {
  char *end;
  errno = 0;
  double value = strtod(text, &end);
  if (errno || end == text || *end || !(value >= low && value <= high)) *ok = 0;
  return value;
}

int main(int argc, char **argv) {
  static struct delayer d;
  double queue = -1, delay = 0, jitter = 0, seed = 0;
  int ok = 1;
  for (int i = 1; i < argc; i++) {
    const char *option = argv[i];
    if (i + 1 == argc) return usage();
    const char *value = argv[++i];
    if (!strcmp(option, "--queue"))
      queue = parse_number(value, 0, 65535, &ok);
    else if (!strcmp(option, "--delay"))
      delay = parse_number(value, 0, 60000, &ok);
    else if (!strcmp(option, "--jitter"))
      jitter = parse_number(value, 0, 60000, &ok);
    else if (!strcmp(option, "--loss"))
      d.loss = parse_number(value, 0, 100, &ok);
    else if (!strcmp(option, "--seed"))
      seed = parse_number(value, 0, 9007199254740992.0, &ok);
    else
      return usage();
  }
  if (!ok || queue < 0 || queue != (uint16_t)queue) return usage();
  d.delay_ns = (int64_t)(delay * 1e6);
  d.jitter_ns = (int64_t)(jitter * 1e6);
  d.random_state = (uint64_t)seed;

  struct sigaction action = {.sa_handler = stop}; /* no SA_RESTART: ppoll must wake */
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);

  struct nfq_handle *handle = nfq_open();
  if (!handle) {
    perror("delayer: nfq_open");
    return 1;
  }
  d.queue = nfq_create_queue(handle, (uint16_t)queue, arrived, &d);
  /* Only the ids are needed; the kernel may queue more than the list holds,
   * so that packets past the list's room reach it and are counted. */
  if (!d.queue || nfq_set_mode(d.queue, NFQNL_COPY_META, 0) < 0 ||
      nfq_set_queue_maxlen(d.queue, 2 * HOLD_MAX) < 0) {
    fprintf(stderr, "delayer: cannot take queue %d: %s\n", (int)queue, strerror(errno));
    nfq_close(handle);
    return 1;
  }

  int fd = nfq_fd(handle);
  char buffer[4096] __attribute__((aligned));
  while (!stopping) {
    int64_t next = release_due(&d);
    struct timespec timeout, *wait = NULL;
    if (next >= 0) {
      int64_t left = next - now_ns();
      if (left < 0) left = 0;
      timeout = (struct timespec){left / 1000000000, left % 1000000000};
      wait = &timeout;
    }
    struct pollfd readable = {fd, POLLIN, 0};
    if (ppoll(&readable, 1, wait, NULL) <= 0) continue;
    ssize_t length = recv(fd, buffer, sizeof buffer, 0);
    /* ENOBUFS: the kernel had more to say than the socket held; those packets
     * are gone, as on a congested link. */
    if (length >= 0)
      nfq_handle_packet(handle, buffer, (int)length);
    else if (errno != ENOBUFS && errno != EINTR) {
      perror("delayer: recv");
      break;
    }
  }
  printf("delayer: packets=%" PRIu64 " dropped=%" PRIu64 " lost=%" PRIu64 " overflowed=%" PRIu64
         " held_max=%zu\n",
         d.packets, d.lost + d.overflowed, d.lost, d.overflowed, d.held_max);
  fflush(stdout);
  nfq_destroy_queue(d.queue);
  nfq_close(handle);
  return stopping ? 0 : 1;
}
