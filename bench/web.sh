#!/usr/bin/env bash
# The web page's figures for docs/performance.md, from one run: builds the page
# and the minimal SDL2 page built the same way (scripts/web --build-only) and
# the native Release build in build/, measures the native busiest frame (the
# anchor of the page's time per frame), then the pages themselves in Debian's
# headless chromium (bench/web_page.js). Prints Markdown; takes about two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web --build-only >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 >/dev/null

json=$(mktemp)
trap 'rm -f "$json"' EXIT
build/bench/twinfire_bench_frame --benchmark_filter=BM_BusiestFrame --benchmark_format=json \
  >"$json" 2>/dev/null
busiest() { jq -r --arg f "$1" '.benchmarks[0][$f]' "$json"; }

echo "## Conditions"
echo
echo "- $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with uncommitted changes)')"
echo "- $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) cores;" \
  "$(. /etc/os-release && echo "$PRETTY_NAME"), $(chromium --version 2>/dev/null | head -n 1)," \
  "emscripten $(emcc --version | head -n 1 | awk '{ print $NF }' | tr -d '()')$(dpkg-query -W -f=' (Debian ${Version})' emscripten)"
echo "- load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
node bench/web_page.js build-web "$(busiest mean_us)" "$(busiest p99_us)"
echo
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
