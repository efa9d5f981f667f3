#!/usr/bin/env bash
# Installs the Debian packages Lumora needs to build and test, when they are missing.
# Runs as root, or through sudo when it is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libedit-dev nlohmann-json3-dev libglu1-mesa-dev libmimalloc-dev libtbb-dev
  python3 python3-ezdxf
  clang libclang-rt-14-dev clang-format-14
  qt6-base-dev libqt6opengl6-dev libgl-dev libcoin-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
  view3dscene
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js runs the glTF validator; a machine may have its own Node.js from elsewhere.
command -v node >/dev/null || missing+=(nodejs npm)

# The tests check glTF files with the Khronos validator beside the project, which its own setup
# installs from the npm registry (into a cache folder when the shared folder is read-only).
install_gltf_validator() {
  local setup
  setup="$(dirname "$0")/../../shared/tools/gltf-check/setup.sh"
  [ -x "$setup" ] || return 0
  "$setup" >/dev/null
}

if [ ${#missing[@]} -eq 0 ]; then
  install_gltf_validator
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and no root rights to install them" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_gltf_validator
