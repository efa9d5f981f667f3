#!/usr/bin/env bash
# Makes the README's pictures of the desktop window with `lumora gui --script ... --screenshot`:
# the drawing in its saved view, a selection, the preview of its export, and three drawings of the
# shared corpus as they open. Runs under a virtual X server with software OpenGL, so it needs no
# display.
set -euo pipefail
cd "$(dirname "$0")/.."
lumora=${1:-build/ci/bin/lumora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMORA_REGISTRY="$work/registry.reg" XDG_CONFIG_HOME="$work/config"
gui() { xvfb-run -a -s "-screen 0 1600x1200x24" "$lumora" gui "$@"; }

gui --screenshot docs/gui-window.png samples/house.dxf

printf 'SELECT\nLA Walls\n\n' > "$work/select.scr"
gui --script "$work/select.scr" --screenshot docs/gui-selection.png samples/house.dxf

printf 'lumora\n%s\nLA Walls\nLA Doors\n\n' "$work/house.wrl" > "$work/export.scr"
gui --script "$work/export.scr" --screenshot docs/gui-preview.png samples/house.dxf
corpus=../shared/corpus/dxf
gui --screenshot docs/gui-corpus-saved-3d-view.png "$corpus/libredwg_mesh_and_surfaces_r2004.dxf"
gui --screenshot docs/gui-corpus-panned-plan.png "$corpus/ezdxf_uncommon_entities_mesh_r2018.dxf"
gui --screenshot docs/gui-corpus-no-saved-view.png \
  "$corpus/assimp_wuson_polyface_in_block_emptyheader.dxf"
echo "docs/gui-window.png docs/gui-selection.png docs/gui-preview.png docs/gui-corpus-*.png"
