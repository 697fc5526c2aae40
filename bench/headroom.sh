#!/usr/bin/env bash
# Engine headroom: twinfire-stress (the game's sprite engine, surface and SDL host)
# beside SDL's own testsprite2, with 1,000 and 10,000 colour-keyed 32 x 32 sprites,
# both on the software path that copies the window's pixels to X11 directly, neither
# waiting for the display. Alternates the two, ROUNDS times (default 3), and prints a
# Markdown table of the median frames per second. Needs DISPLAY; run from the top
# of the source tree after a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
rounds=${1:-3}
tests=/usr/libexec/installed-tests/SDL2
icon=$tests/icon.bmp
[ -x "$tests/testsprite2" ] || { echo "headroom: no $tests/testsprite2 (Debian package libsdl2-tests)" >&2; exit 1; }
export SDL_FRAMEBUFFER_ACCELERATION=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for round in $(seq "$rounds"); do
  for n in 1000 10000; do
    build/bench/twinfire-stress "$n" 5 "$icon" | awk '{ print $3 }' >>"$work/stress.$n"
    # testsprite2 reports every 5 s, over the 5 s before: its second report is a
    # whole window after start-up, as twinfire-stress's is.
    status=0
    timeout -s TERM 11 "$tests/testsprite2" --renderer software "$n" "$icon" >"$work/log" 2>&1 || status=$?
    [ $status -eq 0 ] || [ $status -eq 124 ] || { cat "$work/log" >&2; exit 1; }
    awk '/frames per second/ { if (++seen == 2) print $2 }' "$work/log" >>"$work/testsprite2.$n"
  done
done

echo "| sprites | twinfire-stress (fps) | testsprite2 (fps) | ratio | goal | |"
echo "|---:|---:|---:|---:|---|---|"
for n in 1000 10000; do
  ours=$(median <"$work/stress.$n")
  theirs=$(median <"$work/testsprite2.$n")
  r=$(ratio "$ours" "$theirs")
  if [ "$n" = 10000 ]; then goal="≥ 1.5 ×" met=$(verdict "$r" ">=" 1.5); else goal="" met=""; fi
  echo "| $n | $ours | $theirs | $r × | $goal | $met |"
done
echo
echo "Medians of $rounds alternating runs each; twinfire-stress: frames in 5 s after 1 s of warm-up; testsprite2: its report for seconds 5 to 10."
