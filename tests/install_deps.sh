# scripts/install-deps asks a fresh machine for what a profile needs and no
# more: playing asks for CMake, pkg-config and SDL2 among a few, and neither
# adds an apt source nor runs npm; the Linux tests ask for nothing of the cross
# builds or the browser; building the page asks for emscripten but not for the
# browser tests' chromium and npm. The Windows tests do add Debian's source archive: so
# the check that playing adds none looks where the entry would go.
# apt-get, dpkg-query, dpkg-checkbuilddeps, npm and sudo are stand-ins that note
# what they are asked (dpkg-query knows no package), and /etc/apt is an empty
# folder of a private mount namespace: the machine's own is never written.
#   install_deps.sh SOURCE_DIR
set -euo pipefail
install_deps=$(cd "$1" && pwd)/scripts/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install_deps: FAIL: $*" >&2
  exit 1
}
unshare --map-root-user --mount true 2>/dev/null || {
  echo "install_deps: skipped: no private mount namespace here (unshare)"
  exit 77
}

mkdir "$work/bin"
for command in apt-get dpkg-query dpkg-checkbuilddeps npm sudo; do
  cat >"$work/bin/$command" <<EOF
#!/bin/sh
echo "$command \$*" >>"$work/asked"
[ $command = apt-get ]
EOF
  chmod +x "$work/bin/$command"
done

# run PROFILE: runs scripts/install-deps PROFILE; its status goes to $status, its
# output to $work/out, what it asked to $work/asked, the files it wrote under
# /etc/apt to $work/written, and the packages it asked apt to install to $installs.
run() {
  : >"$work/asked"
  status=0
  # shellcheck disable=SC2016  # expanded by the inner shell
  unshare --map-root-user --mount bash -c '
    mount -t tmpfs tmpfs /etc/apt && mkdir /etc/apt/sources.list.d || exit 99
    status=0
    PATH=$1:$PATH bash "$2" "$3" >"$4/out" 2>&1 || status=$?
    find /etc/apt -type f >"$4/written"
    exit "$status"' run "$work/bin" "$install_deps" "$1" "$work" || status=$?
  installs=$(sed -n 's/^apt-get .* install -y -qq --no-install-recommends //p' "$work/asked")
}
# asks_for NAME...: every NAME is among the packages asked for.
asks_for() {
  for name; do
    grep -qw -- "$name" <<<"$installs" || fail "install-deps $profile does not ask for $name: $installs"
  done
}
# asks_for_none REGEX: no package asked for matches REGEX.
asks_for_none() {
  ! tr ' ' '\n' <<<"$installs" | grep -E "$1" >"$work/unwanted" ||
    fail "install-deps $profile asks for $(paste -sd' ' "$work/unwanted")"
}
ended_well() {
  [ "$status" = 0 ] || fail "install-deps $profile ended with status $status: $(cat "$work/out")"
}
# adds_nothing_else: no file written under /etc/apt, nothing run but apt-get update and install.
adds_nothing_else() {
  [ ! -s "$work/written" ] || fail "install-deps $profile writes $(paste -sd' ' "$work/written")"
  ! grep -E '^(npm|sudo|dpkg-checkbuilddeps|apt-get .*(source|build-dep))' "$work/asked" ||
    fail "install-deps $profile runs more than apt-get update and install"
}
cross_and_browser='wine|mingw|chromium|emscripten|binaryen|npm|node'

profile=play
run "$profile"
asks_for cmake pkg-config libsdl2-dev libsodium-dev libasio-dev
asks_for_none "$cross_and_browser|lintian|openbox|xvfb|gtest|googletest|benchmark"
adds_nothing_else
ended_well
[ "$(cat "$work/out")" = "Installing what building and starting TwinFire needs: $installs" ] ||
  fail "install-deps play says not one line of what it installs and why: $(cat "$work/out")"
echo "play: $installs"

profile=linux
run "$profile"
asks_for libgtest-dev xvfb openbox
asks_for_none "$cross_and_browser|lintian"
adds_nothing_else
ended_well

profile=windows
run "$profile"
asks_for wine mingw-w64
grep -q sources.list.d/ "$work/written" || fail "install-deps windows adds no apt source"
ended_well
echo "linux and windows: each its own"

# Building the page (scripts/web) needs emscripten, not the browser tests' tools.
profile=browser
run "$profile"
asks_for emscripten libsdl2-dev libsodium-dev
asks_for_none 'chromium|nodejs|^npm$|wine|mingw|gtest|googletest|xvfb'
! grep -q '^npm' "$work/asked" || fail "install-deps browser runs npm"
ended_well
echo "browser: $installs"
