#!/usr/bin/env bash
# Refreshes the pictures of the dialogs in docs/: runs the offscreen dialog tests of a build
# (default build/dev) with their screenshots going into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
cmake --build "$build" --target ui_qt_tests
LUMORA_SCREENSHOTS="$PWD/docs" QT_QPA_PLATFORM=offscreen "$build/ui/ui_qt_tests"
