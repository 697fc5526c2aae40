# twinfire-sim.exe under Wine plays the property scripts and the full-level
# script to the very traces and pictures of the native runner, byte for byte,
# and answers bad input with the same lines and exit statuses.
#   sim.sh TWINFIRE_SIM_EXE NATIVE_TWINFIRE_SIM TWINFIRE_TEST_SCRIPTS
set -euo pipefail
windows_sim=$(realpath "$1") native_sim=$(realpath "$2") write_scripts=$(realpath "$3")
wine_run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run
source "$(dirname "$0")/answers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cd "$work"

"$write_scripts" scripts
for script in scripts/*.script; do
  frames=$(head -n 1 "$script" | cut -d' ' -f3)
  "$native_sim" --frames "$frames" --input "$script" --trace native.jsonl --screenshot native.png
  "$wine_run" "$windows_sim" --frames "$frames" --input "$script" --trace windows.jsonl \
    --screenshot windows.png
  cmp native.jsonl windows.jsonl || fail "$script: the traces differ"
  differ=$(compare -metric AE native.png windows.png null: 2>&1) || true
  [ "$differ" = 0 ] || fail "$script: $differ pixels of the last picture differ"
done
echo "$(ls scripts | wc -l) scripts: the same traces and last pictures as the native runner"
# On standard output, and the script from standard input, the same bytes too.
frames=$(head -n 1 scripts/level.script | cut -d' ' -f3)
"$native_sim" --frames "$frames" --input - --trace - <scripts/level.script >native.jsonl
"$wine_run" "$windows_sim" --frames "$frames" --input - --trace - <scripts/level.script >windows.jsonl
cmp native.jsonl windows.jsonl || fail "the traces on standard output differ"
echo "the level's trace on standard output, from the script on standard input: the same"

# Bad input: each case is a command line; bad.script holds garbage, long.script
# a line longer than allowed.
printf '0 down A\n\x01\xff\xfe\x1b[2J\x7f garbage\n' >bad.script
{ echo "0 down A"; printf '7 down A%2000s\n' ""; } >long.script
printf '1 down A\n3 down Shift\n' >key.script
cases=(
  "--frames 5 --fast"
  "--input bad.script"
  "--frames"
  "--frames ten"
  "--frames -3"
  "--frames 99999999999999999999"
  "--frames 5 --input none.script"
  "--frames 5 --input bad.script"
  "--frames 5 --input long.script"
  "--frames 5 --input key.script"
  "--frames 5 --trace none/trace.jsonl"
  "--frames 5 --screenshot none/last.png"
  "--help"
)
same_answers "$native_sim" "$windows_sim" "${cases[@]}"
