#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build with
# warnings as errors, and a build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The tests check every VRML file they write with the independent checker beside the project,
# when it is there. It builds itself on first use; building it once here keeps tests that run in
# parallel from racing to build it.
checker=../shared/tools/vrml-check/build.sh
if [ -x "$checker" ]; then
  echo "== VRML checker"
  "$checker" >/dev/null
fi
jobs=$(nproc)
for preset in ci ci-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== installed package"
scripts/check-install.sh build/ci
