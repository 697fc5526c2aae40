# twinfire.exe carries player 1's plane as its icon: every image of the icon
# file the build drew is in the program, and at the sizes the Linux build draws
# too, the pictures are the Linux icons', pixel for pixel.
#   icon.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
windows=$1 native=$2
ico=$windows/packaging/windows/twinfire.ico
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

/usr/bin/python3 - "$ico" "$windows/twinfire.exe" <<'PYTHON' || fail "twinfire.exe lacks images of $ico"
import struct, sys
ico, exe = (open(path, "rb").read() for path in sys.argv[1:])
count = struct.unpack_from("<H", ico, 4)[0]
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    assert ico[offset:offset + size] in exe, f"image {i}"
PYTHON

for size in 32 64; do
  index=$(identify -format '%w\n' "$ico" | grep -nx "$size" | cut -d: -f1)
  [ -n "$index" ] || fail "the icon has no ${size}x$size image"
  differ=$(compare -metric AE "$ico[$((index - 1))]" "$native/packaging/icons/${size}x$size/twinfire.png" \
    null: 2>&1) || true
  [ "$differ" = 0 ] || fail "$differ pixels of the ${size}x$size icon differ from the Linux icon's"
done
echo "twinfire.exe carries its icon, $(identify "$ico" | wc -l) images; 32 and 64 pixels as on Linux"
