# The version has one source, the project version in CMakeLists.txt: the newest entry of
# debian/changelog carries it, and the AppStream releases are the changelog's entries,
# newest first, with the same versions and dates.
#   release_version.sh PROJECT_VERSION SOURCE_DIR
set -euo pipefail
version=$1
changelog=$2/debian/changelog
metainfo=$2/packaging/io.github.twinfire.twinfire.metainfo.xml

fail() {
  echo "release_version: FAIL: $*" >&2
  exit 1
}

newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$newest" = "$version" ] ||
  fail "debian/changelog's newest entry is $newest, the project version in CMakeLists.txt $version"

# One "VERSION YYYY-MM-DD" line per entry, newest first, the day as the entry writes it.
entries=$(dpkg-parsechangelog -l "$changelog" --all --format rfc822 |
  awk '/^Version: / { version = $2 } /^Date: / { print version, $3, $4, $5 }' |
  while read -r entry day month year; do echo "$entry $(date -d "$day $month $year" +%F)"; done)
releases=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" |
  sed 's/.*version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
[ "$releases" = "$entries" ] ||
  fail "the AppStream releases differ from debian/changelog:$(echo; diff <(echo "$entries") <(echo "$releases"))"
echo "version $version in debian/changelog; releases: $(echo $releases)"
