#!/usr/bin/env bash
# End-to-end timings of `lumora export` on large generated drawings, against the floor: a minimal
# program that reads and parses the same drawing and writes as many bytes (export_floor.cpp).
#
#   bench/e2e/run.sh [-n RUNS] [--quick]
#
# Drawings (made once by make_drawing.py, kept in the data folder):
#   terrain-1m   release 2018, 1,000,000 3DFACE triangles of a terrain grid, 20 layers, 8 colours
#   quads-200k   release 12, 200,000 3DFACE quadrilaterals
#   terrain-1e4, terrain-1e5 (and terrain-1m): the size series for linearity
# --quick leaves out the million-face drawing.
#
# Each command runs RUNS times (default 3) after one warm-up; the table shows medians: wall
# seconds, input megabytes per second, peak resident memory and its ratio to the input's size,
# and the ratio to the floor. Never run from CTest: times on shared machines are noisy.
#
# Environment: LUMORA_BENCH_BUILD (build folder; default build/release, configured from the
# release preset when missing), LUMORA_BENCH_DATA (drawings and outputs; default
# <build>/e2e-data).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=3
quick=0
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    *) echo "usage: $0 [-n RUNS] [--quick]" >&2; exit 2 ;;
  esac
done

build=${LUMORA_BENCH_BUILD:-$root/build/release}
data=${LUMORA_BENCH_DATA:-$build/e2e-data}
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset release >/dev/null)
fi
cmake --build "$build" --target lumora export_floor >/dev/null
lumora=$build/bin/lumora
floor=$build/bench/export_floor
mkdir -p "$data"

# Settings files: the defaults with compression off, and with gzip.
settings() { # file compression
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"Compression"=dword:%08x\n' "$2" >"$1"
}
settings "$data/plain.reg" 0
settings "$data/gzip.reg" 1
export SOURCE_DATE_EPOCH=1700000000

drawing() { # name kind faces
  local file=$data/$1.dxf
  if [ ! -s "$file" ] || [ "$root/bench/e2e/make_drawing.py" -nt "$file" ]; then
    echo "making $1 ..." >&2
    python3 "$root/bench/e2e/make_drawing.py" "$2" "$3" "$file.part" && mv "$file.part" "$file"
  fi
  echo "$file"
}

# Runs a command RUNS times after a warm-up; prints "median-seconds median-peak-KiB".
measure() {
  local out=$data/measure.txt
  : >"$out"
  "$@" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f '%e %M' -a -o "$out" "$@" >/dev/null 2>&1
    else
      local start end
      start=$(date +%s.%N)
      "$@" >/dev/null 2>&1
      end=$(date +%s.%N)
      echo "$(echo "$end - $start" | bc) 0" >>"$out"
    fi
  done
  local seconds kib
  seconds=$(awk '{print $1}' "$out" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
  kib=$(awk '{print $2}' "$out" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
  echo "$seconds $kib"
}

row() { # label input-file seconds kib floor-seconds
  awk -v label="$1" -v bytes="$(stat -c %s "$2")" -v s="$3" -v kib="$4" -v f="$5" 'BEGIN {
    mb = bytes / 1e6; rss = kib / 1024
    ratio = (f == "-" || f == 0) ? "-" : sprintf("%.2f", s / f)
    printf "| %-34s | %8.2f | %8.1f | %8.0f | %6.2f | %7s |\n", label, s, mb / s, rss, rss * 1024 * 1024 / bytes, ratio
  }'
}

export_case() { # label file settings [floor]
  local label=$1 file=$2 reg=$3 out=$data/$(basename "$2" .dxf).$3.wrl
  cp "$data/$reg.reg" "$data/run.reg"
  export LUMORA_REGISTRY=$data/run.reg
  read -r seconds kib < <(measure "$lumora" export "$file" -o "$out" --quiet)
  local floorSeconds=-
  if [ "${4:-}" = floor ]; then
    local bytes
    bytes=$(stat -c %s "$out")
    read -r floorSeconds floorKib < <(measure "$floor" "$file" "$data/floor.out" "$bytes")
    row "$label: floor" "$file" "$floorSeconds" "$floorKib" -
  fi
  row "$label" "$file" "$seconds" "$kib" "$floorSeconds"
}

small=$(drawing terrain-1e4 terrain 10000)
medium=$(drawing terrain-1e5 terrain 100000)
quads=$(drawing quads-200k quads 200000)
[ "$quick" = 0 ] && large=$(drawing terrain-1m terrain 1000000)
echo "| drawing and run                    |        s |     MB/s |  peak MB | x input | x floor |"
echo "|------------------------------------|----------|----------|----------|---------|---------|"
export_case "terrain 1e4, R2018" "$small" plain
export_case "terrain 1e5, R2018" "$medium" plain
export_case "quads 200k, R12" "$quads" plain floor
if [ "$quick" = 0 ]; then
  export_case "terrain 1M, R2018" "$large" plain floor
  export_case "terrain 1M, R2018, gzip" "$large" gzip
  # The compressor alone on the plain file the export wrote: what gzip costs by itself.
  read -r seconds kib < <(measure sh -c "gzip -6 -c '$data/terrain-1m.plain.wrl' >/dev/null")
  row "terrain 1M: gzip -6 of the output" "$large" "$seconds" "$kib" -
fi
