#!/usr/bin/env bash
# Installs what is missing, builds Lumora and runs its main job on a bundled sample drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
out=build/release/demo
mkdir -p "$out"
export LUMORA_REGISTRY="${LUMORA_REGISTRY:-$PWD/$out/registry.reg}"
build/release/bin/lumora settings
