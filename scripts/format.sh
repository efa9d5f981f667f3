#!/usr/bin/env bash
# Formats the C++ files that scripts/check-format.sh checks, in place, as the project's
# .clang-format says (clang-format 14):
#
#   scripts/format.sh            every tracked .h and .cpp
#   scripts/format.sh FILE...    those files
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format: clang-format 14 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
"$format" --style=file -i "${files[@]}"
echo "format: ${#files[@]} files formatted"
