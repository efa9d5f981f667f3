# Sourced by scripts/format.sh and scripts/check-format.sh, so that both work on the same files:
#
#   source "$(dirname "$0")/format-files.sh" NAME [FILE...]
#
# moves to the top of the tree and sets `format` to clang-format 14 and `files` to the FILEs, or
# when there are none to every tracked .h and .cpp. Without clang-format it says so, its message
# starting with NAME, and ends the script.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "$1: clang-format 14 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ $# -gt 1 ]; then
  files=("${@:2}")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
