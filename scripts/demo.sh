#!/usr/bin/env bash
# Installs what is missing, builds Lumora and runs its main job on the bundled sample drawing:
# samples/house.dxf is exported to build/release/demo/house.wrl.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
out=build/release/demo
mkdir -p "$out"
# The demo keeps its settings to itself, so it never changes the user's own.
export LUMORA_REGISTRY="${LUMORA_REGISTRY:-$PWD/$out/registry.reg}"
build/release/bin/lumora export samples/house.dxf -o "$out/house.wrl"
echo "demo: wrote $out/house.wrl"
