# Two real games through wss://, HAProxy (packaging/balancer/haproxy.cfg) and three
# instances (packaging/balancer/1.conf), in a network and mount namespace of the test's
# own, where the certificate it makes is the only one the games trust. The instances
# that hold no room of theirs are killed while they play: they play on, and part as
# relay.sh's games do. As root with haproxy and openssl; otherwise skipped (77).
#   balancer_games.sh TWINFIRE TWINFIRE_SIM TWINFIRE_SERVER SOURCE_DIR
if [ "$(id -u)" != 0 ] || ! command -v haproxy >/dev/null || ! command -v openssl >/dev/null; then
  echo "skipped: needs root, haproxy and openssl"
  exit 77
fi
[ -n "${TWINFIRE_UNSHARED:-}" ] || exec env TWINFIRE_UNSHARED=1 unshare --net --mount bash "$0" "$@"
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
SERVER=$3
EXAMPLES=$4/packaging/balancer
ip link set lo up

# The certificate, trusted as the system's only one in this mount namespace.
mkdir "$WORK/certs"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
  -addext "subjectAltName=DNS:127.0.0.1,IP:127.0.0.1" -keyout "$WORK/key.pem" -out "$WORK/certs/meet.pem" 2>/dev/null
openssl rehash "$WORK/certs"
mount --bind "$WORK/certs" /etc/ssl/certs
cat "$WORK/certs/meet.pem" "$WORK/key.pem" >"$WORK/twinfire.pem"

# The example files, as server_balancer.py changes them.
sed -e "s|/etc/haproxy/twinfire.pem|$WORK/twinfire.pem|" -e "s|maxconn 60000|maxconn 4000|" \
  -e "s|log /dev/log local0|stats socket $WORK/haproxy.sock|" "$EXAMPLES/haproxy.cfg" >"$WORK/haproxy.cfg"
declare -A INSTANCE
for n in 1 2 3; do
  sed -e "s/24701/2470$n/" -e "s/24801/2480$n/" -e "s/24901/2490$n/" "$EXAMPLES/1.conf" >"$WORK/$n.conf"
  "$SERVER" --config "$WORK/$n.conf" >"$WORK/server$n.out" 2>&1 &
  INSTANCE[$n]=$!
  STARTED+=("$!")
done
haproxy -db -f "$WORK/haproxy.cfg" >"$WORK/haproxy.out" 2>&1 &
STARTED+=("$!")
# The balancer's count of instances up, from its statistics.
up() {
  python3 - "$WORK/haproxy.sock" <<'PY'
import socket, sys
stats = socket.socket(socket.AF_UNIX)
stats.connect(sys.argv[1])
stats.sendall(b"show stat\n")
text = b"".join(iter(lambda: stats.recv(65536), b"")).decode()
rows = [line.split(",") for line in text.splitlines() if line.startswith("twinfire,")]
sys.exit(sum(row[1] != "BACKEND" and row[17] == "UP" for row in rows) != 3)
PY
}
poll 20 up || fail "the balancer has not three instances up: $(cat "$WORK/haproxy.out")"
url=wss://127.0.0.1

start_x
host_display=$DISPLAY
start_netplay_game host "${GAME_COMMAND[@]}" --host --server "$url"
host_game=$GAME
poll 15 grep -q '^session code: ' "$WORK/host.err" || fail "the host shows no session code: $(cat "$WORK/host.err")"
code=$(sed -n 's/^session code: //p' "$WORK/host.err" | tr -d '\r')
start_x
start_netplay_game join "${GAME_COMMAND[@]}" --join --server "$url" --code "$code"
join_game=$GAME
both_play 20
poll 5 grep -lq '"paired"' "$WORK"/server?.out || fail "no instance paired the games"
for n in 1 2 3; do
  if ! grep -q '"paired"' "$WORK/server$n.out"; then
    kill -KILL "${INSTANCE[$n]}"
    wait "${INSTANCE[$n]}" 2>/dev/null || true
  fi
done
play_and_part "$host_display" "$host_game" "$join_game"
echo "$JOINED frames together through wss://, HAProxy and one of three instances, the two others killed"
