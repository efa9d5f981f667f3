#!/usr/bin/env bash
# Formats the C++ files that scripts/check-format.sh checks, in place, as the project's
# .clang-format says (clang-format 14):
#
#   scripts/format.sh            every tracked .h and .cpp
#   scripts/format.sh FILE...    those files
set -euo pipefail
source "$(dirname "$0")/format-files.sh" format "$@"
"$format" --style=file -i "${files[@]}"
echo "format: ${#files[@]} files formatted"
