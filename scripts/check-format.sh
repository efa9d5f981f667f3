#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as the project's .clang-format says
# (clang-format 14); lists the files that are not and ends non-zero. Changes nothing:
#
#   scripts/check-format.sh            every tracked .h and .cpp
#   scripts/check-format.sh FILE...    those files
#
# To format a file: clang-format-14 -i FILE
set -euo pipefail
source "$(dirname "$0")/format-files.sh" check-format "$@"
failed=()
for file in "${files[@]}"; do
  "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1 || failed+=("$file")
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${failed[@]}" >&2
  echo "check-format: ${#failed[@]} of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
