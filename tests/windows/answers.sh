# Sourced by the tests that hold a Windows program's answers to command lines
# beside the native program's (the caller has a `fail`):
#   same_answers NATIVE_PROGRAM WINDOWS_PROGRAM CASE...
# runs each CASE, a command line split into words, with both programs in the
# current folder; both must end with the same status and write the same on
# standard output and error. The Windows C library ends the lines of standard
# error with CR LF, as a console wants: those CRs are all that may differ.
ANSWERS_WINE_RUN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/wine-run
same_answers() {
  local native=$1 windows=$2 arguments native_answer windows_answer
  shift 2
  for arguments in "$@"; do
    native_answer=$(answer "$native")
    windows_answer=$(answer "$ANSWERS_WINE_RUN" "$windows")
    # Wine on a busy machine now and then fails to start a program at all: status 1
    # and nothing written, which neither program ever answers (each failure is a
    # line). Such a run is tried once more.
    if [ "$windows_answer" = "$(printf 'status 1\nout: \nerr: ')" ]; then
      echo "$(basename "$windows") $arguments: Wine did not start it; once more"
      windows_answer=$(answer "$ANSWERS_WINE_RUN" "$windows")
    fi
    [ "$native_answer" = "$windows_answer" ] ||
      fail "$(basename "$native") $arguments: native and Windows answer differently:
$native_answer
---
$windows_answer"
    echo "$(basename "$native") $arguments: $(head -n 1 <<<"$native_answer"), the same on both"
  done
}

# answer PROGRAM...: what the program answers to the command line in $arguments.
answer() {
  local status=0
  # shellcheck disable=SC2086  # a case is split into its words
  timeout 60 "$@" $arguments >out 2>err || status=$?
  printf 'status %s\nout: %s\nerr: %s\n' "$status" "$(cat out)" "$(tr -d '\r' <err)"
}
