# The C and C++ sources are formatted as .clang-format says: a change that is not
# fails here with the places clang-format would change.
#   format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' 'tests/*.cpp' \
  'tests/*.h' 'tests/*.c' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'packaging/*.cpp' 'packaging/*.h')
clang-format --dry-run --Werror "${files[@]}"
