#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and builds a small client program against the
# installed package with find_package(Lumora), then runs it.
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -S "$root/tests/consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
LUMORA_REGISTRY="$scratch/registry.reg" "$scratch/consumer/consumer"
"$scratch/prefix/bin/lumora" --version
