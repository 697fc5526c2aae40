#!/usr/bin/env bash
# Runs COMMAND with two hosts for the netplay pages: the test bench's two network
# namespaces (tests/net/netns.sh) with the delayer on both sides, and on side A, on its
# veth address, the page's web server, a meeting server (twinfire-server) and a TURN
# server (coturn, with a user and password made up here); on side B the page's web
# server too, so that a page there need not load across the link. Chromium runs on a side
# through a program that starts it there; puppeteer reaches it over its standard pipes.
#
#   tests/web/two_hosts.sh NATIVE_BUILD WEB_BUILD DELAY JITTER LOSS COMMAND...
#
# Each way DELAY +- JITTER ms and LOSS percent lost. COMMAND finds, in its
# environment: TWINFIRE_NETPLAY_PAGE (the page, whose netplay.json names the TURN
# server), TWINFIRE_JOINER_PAGE (the same page on side B), TWINFIRE_MEETING_SERVER, TWINFIRE_CHROMIUM_A and TWINFIRE_CHROMIUM_B (the
# programs that run chromium on each side) and TWINFIRE_HOSTS (the namespaces, A's
# then B's). Everything started here, and COMMAND's temporary files, go when COMMAND
# ends, however it ends. Without
# root this exits 77, as the bench's other tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: two_hosts.sh NATIVE_BUILD WEB_BUILD DELAY JITTER LOSS COMMAND..."
[ $# -ge 6 ] || { echo "$usage" >&2; exit 2; }
native=$(realpath "$1") web=$(realpath "$2")
delay=$3 jitter=$4 loss=$5
shift 5
NET_DELAYER=$native/tests/net/delayer
command -v turnserver >/dev/null || { echo "two_hosts.sh: no turnserver (Debian package coturn)" >&2; exit 2; }
. "$here/../net/netns.sh"

command_pid="" work=""
# The command's process group first, then the namespaces with every process left in
# them (servers, chromium), then the files.
cleanup() {
  local -
  set +e
  [ -z "$command_pid" ] || { kill -TERM -- "-$command_pid" 2>/dev/null && wait "$command_pid"; }
  net_down
  rm -rf "$work"
}
net_up "$delay" "$jitter" "$loss"
work=$(mktemp -d)
# After net_up, whose trap this replaces.
trap cleanup EXIT

# until_listening SIDE PROTOCOL PORT: waits until something on side SIDE (a or b)
# listens there.
until_listening() {
  local tries=0
  until [ -n "$("in_$1" ss -Hln --"$2" "sport = :$3")" ]; do
    ((tries++ < 200)) || { echo "two_hosts.sh: nothing listens on $2 port $3 on side $1" >&2; exit 1; }
    sleep 0.05
  done
}

turn_user=twinfire turn_password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
cat >"$work/turnserver.conf" <<EOF
listening-ip=$NET_A4
relay-ip=$NET_A4
listening-port=3478
min-port=49152
max-port=49407
realm=twinfire.test
lt-cred-mech
user=$turn_user:$turn_password
fingerprint
no-tls
no-dtls
no-cli
no-rfc5780
no-stun-backward-compatibility
pidfile=$work/turnserver.pid
log-file=$work/turnserver.log
simple-log
EOF
in_a turnserver -c "$work/turnserver.conf" >/dev/null 2>&1 &
until_listening a udp 3478

in_a "$native/twinfire-server" --port 24643 --bind "$NET_A4" >"$work/meeting.log" &
until_listening a tcp 24643

# The page's files, and a netplay.json beside them that names the TURN server.
mkdir "$work/page"
ln -s "$web"/page/* "$work/page/"
cat >"$work/page/netplay.json" <<EOF
{"iceServers": [{"urls": "turn:$NET_A4:3478?transport=udp",
                 "username": "$turn_user", "credential": "$turn_password"}]}
EOF
in_a python3 "$here/../../web/serve.py" "$work/page" 8080 "$NET_A4" >/dev/null &
until_listening a tcp 8080
in_b python3 "$here/../../web/serve.py" "$work/page" 8080 "$NET_B4" >/dev/null &
until_listening b tcp 8080

for side in a b; do
  ns=$NET_A
  [ $side = a ] || ns=$NET_B
  printf '#!/bin/sh\nexec ip netns exec %s /usr/bin/chromium "$@"\n' "$ns" >"$work/chromium-$side"
  chmod +x "$work/chromium-$side"
done

# Chromium's profiles and the command's own temporary files go with $work, however
# the command ends. In the background and a process group of its own, so that a
# signal to this script (bash runs a trap only after a foreground command) ends it at
# once, with whatever it started.
TMPDIR=$work TWINFIRE_NETPLAY_PAGE=http://$NET_A4:8080/ TWINFIRE_JOINER_PAGE=http://$NET_B4:8080/ \
  TWINFIRE_MEETING_SERVER=ws://$NET_A4:24643/ \
  TWINFIRE_CHROMIUM_A=$work/chromium-a TWINFIRE_CHROMIUM_B=$work/chromium-b \
  TWINFIRE_HOSTS="$NET_A $NET_B" setsid "$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
exit $status
