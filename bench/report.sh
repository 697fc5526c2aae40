#!/usr/bin/env bash
# Every figure of docs/performance.md in one run: builds (Release, in build/),
# starts a virtual X server of its own, notes the machine and its load, then runs
# in_process.sh, headroom.sh, whole_program.sh, presentation.sh, replay.sh and, as
# root, netplay.sh one after the other, and the input latency, and prints their tables
# as Markdown. Takes about eleven minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 150); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
grep -q . "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

echo "## Conditions"
echo
echo "- $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with uncommitted changes)')"
echo "- $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) cores, $(free -g | awk '/Mem:/ { print $2 }') GiB;" \
  "$(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r), SDL $(sdl2-config --version), $(c++ --version | head -n 1)"
echo "- load average before: $(cut -d' ' -f1-3 /proc/loadavg); Xvfb $DISPLAY, 1024x768x24, no window manager"
echo
echo "## Busiest frame and contact test (in-process)"
echo
bench/in_process.sh
echo
echo "## Engine headroom (real window)"
echo
bench/headroom.sh
echo
echo "## The real program beside a minimal SDL2 program (real window)"
echo
bench/whole_program.sh
echo
echo "## The bigger picture and a fixed frame rate (real window)"
echo
bench/presentation.sh
echo
echo "## Watching a recording of 30 minutes"
echo
bench/replay.sh
echo
echo "## Netplay over a delayed, lossy link (two namespaces, real windows)"
echo
if [ "$(id -u)" -eq 0 ]; then bench/netplay.sh; else echo "Not measured: the namespaces need root."; fi
echo
echo "## Local input latency (in-process)"
echo
build/bench/twinfire-input-latency
echo
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
