#!/usr/bin/env bash
# Installs what is missing, checks that the C++ files are formatted as .clang-format says, then
# builds and runs every test twice: the release build with warnings
# as errors, and a build under AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzz
# targets for a short while and the installed package. Fails when a test that must run was only
# skipped for want of its input (scripts/check-skips.py): the shared corpus and the VRML checker
# beside the project belong to the test run. The checker is built once by the test fixture
# vrml_checker_build before the tests that use it. LUMORA_JOBS sets how many compilers and tests
# run at once (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "== format"
scripts/check-format.sh
jobs=${LUMORA_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "test: LUMORA_JOBS must be a positive number of jobs, not '$jobs'" >&2
  exit 2
fi
for preset in ci ci-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  junit=$PWD/build/$preset/ctest-junit.xml
  rm -f "$junit"
  ctest --preset "$preset" -j "$jobs" --output-junit "$junit"
  scripts/check-skips.py "$junit"
done
echo "== fuzz"
scripts/fuzz.sh "${LUMORA_FUZZ_SECONDS:-25}"
echo "== installed package"
scripts/check-install.sh build/ci
