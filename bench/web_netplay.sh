#!/usr/bin/env bash
# Netplay between two pages in Debian's headless chromium on two hosts of the network
# test bench (tests/web/two_hosts.sh: each way 50 +- 10 ms and 2 % lost, the page's web
# server, the meeting server and a TURN server on the host's side), over each path the
# page knows, FRAMES frames (5000: 83 s) each: bench/web_netplay.js. Builds the page
# (scripts/web --build-only) and what it needs of the native Release build in build/
# (BUILD to use another). Prints Markdown; needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-5000}
build=${BUILD:-build}
scripts/web --build-only >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target twinfire-server delayer >/dev/null

echo "From bench/web_netplay.sh on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with uncommitted changes)'),"
echo "$(chromium --version 2>/dev/null | head -n 1), $(turnserver --version 2>/dev/null | head -n 1 | sed 's/^/coturn /'), $frames frames a path;"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
tests/web/two_hosts.sh "$build" build-web 50 10 2 node bench/web_netplay.js "$frames"
echo
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
