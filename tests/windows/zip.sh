# The player's ZIP: the two programs, the README and the licence texts; the
# programs need only DLLs that every Windows has, the game carries its icon
# and version; unpacked anywhere, the game starts in a Wine prefix that is
# fresh, with nothing else installed, and shows its first picture.
#   zip.sh TwinFire-VERSION-win64.zip TWINFIRE_SIM
source "$(dirname "$0")/../e2e/lib.sh" "$@"
zip=$(realpath "$1")
name=$(basename "$zip" .zip)
version=${name#TwinFire-}
version=${version%-win64}

mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "$zip")
folder=$WORK/unpacked/$name
contents=$(cd "$folder" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected="./README.txt ./licenses/DejaVu.txt ./licenses/SDL2.txt ./licenses/TwinFire.txt ./licenses/asio.txt ./licenses/libsodium.txt ./licenses/libwebsockets.txt ./licenses/mingw-w64.txt ./twinfire-sim.exe ./twinfire.exe "
[ "$contents" = "$expected" ] || fail "the ZIP holds $contents"
grep -q "Player 1" "$folder/README.txt" || fail "the README does not give the keys"

# The DLLs of a stock Windows 10 and 11, nothing of the compiler's (WS2_32: its
# sockets, for netplay; IPHLPAPI: the network interfaces, for libwebsockets).
system_dlls=" ADVAPI32.dll GDI32.dll IMM32.dll IPHLPAPI.DLL KERNEL32.dll msvcrt.dll ole32.dll OLEAUT32.dll SETUPAPI.dll SHELL32.dll USER32.dll VERSION.dll WINMM.dll WS2_32.dll "
for program in twinfire twinfire-sim; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$folder/$program.exe" | awk '/DLL Name/ { print $3 }'); do
    [[ $system_dlls == *" $dll "* ]] || fail "$program.exe needs $dll"
  done
done
resources=$(x86_64-w64-mingw32-windres -i "$folder/twinfire.exe" -O rc)
grep -q "RT_GROUP_ICON" <<<"$resources" || fail "twinfire.exe has no icon"
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
  fail "twinfire.exe does not say it is version $version"

# A prefix of its own, made here and now, with a Wine server of its own.
export WINEPREFIX=$WORK/prefix
"$E2E_DIR/../../scripts/wine-run"
wineserver -f -p &
server=$!
# Ends every Windows process of the prefix with the server, then what lib.sh started.
stop_wine() {
  local status=$?
  set +e
  wineserver -k
  wait "$server"
  (exit "$status")
  stop_started
}
trap stop_wine EXIT

start_x
GAME_COMMAND=("$E2E_DIR/../../scripts/wine-run" "$folder/twinfire.exe")
show_first_picture
close_game 10
echo "$name.zip ($(($(stat -c %s "$zip") / 1024)) KiB): unpacked, the game starts in a fresh Wine prefix"
