#!/usr/bin/env bash
# End-to-end timings of `lumora export` on large generated drawings, side by side with the floor
# (a minimal program that reads and parses the same drawing and writes as many bytes,
# export_floor.cpp) and with two converters of their own design, dxf2vrml (dime) and assimp.
#
#   bench/e2e/run.sh [-n RUNS] [--quick] [--only main|series|threads|lines]
#
# Drawings (made once by make_drawing.py, kept in the data folder):
#   quads-200k     release 12, 200,000 3DFACE quadrilaterals
#   terrain-1m     release 2018, 1,000,000 3DFACE triangles of a terrain grid, 20 layers, 8 colours
#   polyface-1m    release 12, one polyface mesh of 1,000,000 triangles
#   lines-1m       release 2018, the terrain grid with one LINE in place of each triangle
#   columns-70k    release 12, 70,000 extruded circles and arcs (3.3M faces): tessellation
#                  rather than reading
#   {terrain,polyface,blocks}-{1e4,1e5,1e6}: the size series for linearity (blocks: inserts of
#                  a block of ten triangles)
# --quick leaves out the million-face drawings.
#
# Tables (medians of RUNS runs after one warm-up; wall seconds and peak resident memory from
# /usr/bin/time):
#   main      each drawing: floor, lumora plain, gzip (Compression 1) and best gzip (2), dxf2vrml,
#             assimp (X3D); ratios to the input's size, the floor, dxf2vrml and the plain export
#   series    lumora plain on the size series: microseconds per face, which stay flat when the
#             time grows linearly
#   threads   lumora plain and gzip on terrain-1m, on 1, 2, 4, 8 and 16 processors (taskset)
#   lines     lumora on lines-1m with exportLines beside terrain-1m (a million entities each),
#             in pairs run in turn (A B A B ...): the median of the pairwise time ratio, which
#             holds when the machine's speed drifts; the goal is no more than 2
# Never run from CTest: times on shared machines are noisy.
#
# Environment: LUMORA_BENCH_BUILD (build folder; default build/release, configured from the
# release preset when missing), LUMORA_BENCH_DATA (drawings and outputs; default
# <build>/e2e-data), LUMORA_BENCH_LUMORA (another lumora program to time, for before and after).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=3
quick=0
only=
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: $0 [-n RUNS] [--quick] [--only main|series|threads|lines]" >&2; exit 2 ;;
  esac
done

build=${LUMORA_BENCH_BUILD:-$root/build/release}
data=${LUMORA_BENCH_DATA:-$build/e2e-data}
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset release >/dev/null)
fi
cmake --build "$build" --target lumora export_floor >/dev/null
lumora=${LUMORA_BENCH_LUMORA:-$build/bin/lumora}
floor=$build/bench/export_floor
mkdir -p "$data"

# Settings files: the defaults with compression off, gzip, and best gzip.
settings() { # file compression
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"Compression"=dword:%08x\n' "$2" >"$1"
}
settings "$data/plain.reg" 0
settings "$data/gzip.reg" 1
settings "$data/best.reg" 2
export SOURCE_DATE_EPOCH=1700000000

drawing() { # kind faces name
  local file=$data/$3.dxf
  if [ ! -s "$file" ] || [ "$root/bench/e2e/make_drawing.py" -nt "$file" ]; then
    echo "making $3 ..." >&2
    python3 "$root/bench/e2e/make_drawing.py" "$1" "$2" "$file.part" && mv "$file.part" "$file"
  fi
  echo "$file"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR ? v[int((NR+1)/2)] : 0)}'; }

# Runs a command RUNS times after a warm-up; prints "median-seconds median-peak-KiB".
measure() {
  local out=$data/measure.txt
  : >"$out"
  "$@" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -a -o "$out" "$@" >/dev/null 2>&1 || true
  done
  echo "$(awk '{print $1}' "$out" | median) $(awk '{print $2}' "$out" | median)"
}

# Runs two commands in turn, A B A B ..., RUNS pairs after a warm-up of each; prints
# "median-A-seconds median-B-seconds median-of-A/B median-A-peak-KiB median-B-peak-KiB".
# The commands are given as two strings, split as words (no paths with spaces).
paired() { # command-a command-b
  local out=$data/paired.txt
  : >"$out"
  $1 >/dev/null 2>&1 || true
  $2 >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    /usr/bin/time -f 'a %e %M' -a -o "$out" $1 >/dev/null 2>&1 || true
    /usr/bin/time -f 'b %e %M' -a -o "$out" $2 >/dev/null 2>&1 || true
  done
  echo "$(awk '$1 == "a" {print $2}' "$out" | median) $(awk '$1 == "b" {print $2}' "$out" | median)" \
    "$(awk '$1 == "a" {a[++n] = $2} $1 == "b" {b[++m] = $2}
        END {for (i = 1; i <= n; i++) print (b[i] > 0 ? a[i] / b[i] : 0)}' "$out" | median)" \
    "$(awk '$1 == "a" {print $3}' "$out" | median) $(awk '$1 == "b" {print $3}' "$out" | median)"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "-" || b == 0 || a == "-") ? "-" : sprintf("%.2f", a / b) }'; }

row() { # label input-file seconds kib floor-seconds peer-seconds plain-seconds
  awk -v label="$1" -v bytes="$(stat -c %s "$2")" -v s="$3" -v kib="$4" \
      -v f="$(ratio "$3" "$5")" -v p="$(ratio "$3" "$6")" -v g="$(ratio "$3" "$7")" 'BEGIN {
    mb = bytes / 1e6; rss = kib / 1024
    printf "| %-30s | %7.2f | %7.1f | %7.0f | %7.2f | %7s | %7s | %7s |\n", label, s, mb / s, rss,
           rss * 1024 * 1024 / bytes, f, p, g
  }'
}

run_lumora() { # drawing settings output [taskset-cpus]
  cp "$data/$2.reg" "$data/run-$2.reg"
  if [ -n "${4:-}" ]; then
    LUMORA_REGISTRY=$data/run-$2.reg measure taskset -c "$4" "$lumora" export "$1" -o "$3" --quiet
  else
    LUMORA_REGISTRY=$data/run-$2.reg measure "$lumora" export "$1" -o "$3" --quiet
  fi
}

main_table() { # label drawing
  local label=$1 file=$2 base out
  base=$data/$(basename "$2" .dxf)
  out=$base.plain.wrl
  read -r plainS plainK < <(run_lumora "$file" plain "$out")
  read -r floorS floorK < <(measure "$floor" "$file" "$data/floor.out" "$(stat -c %s "$out")")
  read -r gzipS gzipK < <(run_lumora "$file" gzip "$base.gzip.wrl")
  read -r bestS bestK < <(run_lumora "$file" best "$base.best.wrl")
  read -r dimeS dimeK < <(measure dxf2vrml "$file" -o "$base.dime.wrl" -vrml2)
  read -r assimpS assimpK < <(measure assimp export "$file" "$base.assimp.x3d")
  [ -s "$base.dime.wrl" ] || dimeS=-
  [ -s "$base.assimp.x3d" ] || assimpS=-
  row "$label: floor" "$file" "$floorS" "$floorK" - - -
  row "$label: lumora" "$file" "$plainS" "$plainK" "$floorS" "$dimeS" -
  row "$label: lumora gzip" "$file" "$gzipS" "$gzipK" "$floorS" "$dimeS" "$plainS"
  row "$label: lumora best gzip" "$file" "$bestS" "$bestK" "$floorS" "$dimeS" "$plainS"
  [ "$dimeS" = - ] || row "$label: dxf2vrml" "$file" "$dimeS" "$dimeK" "$floorS" - -
  [ "$assimpS" = - ] || row "$label: assimp (X3D)" "$file" "$assimpS" "$assimpK" "$floorS" "$dimeS" -
}

header() {
  echo
  echo "| $1 |       s |    MB/s | peak MB | x input | x floor | x dxf2vrml | x plain |"
  echo "|--------------------------------|---------|---------|---------|---------|---------|---------|---------|"
}

if [ -z "$only" ] || [ "$only" = main ]; then
  header "drawing and run               "
  main_table "quads 200k, R12" "$(drawing quads 200000 quads-200k)"
  main_table "columns 70k, R12" "$(drawing columns 70000 columns-70k)"
  if [ "$quick" = 0 ]; then
    main_table "terrain 1M, R2018" "$(drawing terrain 1000000 terrain-1m)"
    main_table "polyface 1M faces, R12" "$(drawing polyface 1000000 polyface-1m)"
  fi
fi

if [ -z "$only" ] || [ "$only" = series ]; then
  echo
  echo "| size series          |  faces |       s | us/face | peak MB | x input |"
  echo "|----------------------|--------|---------|---------|---------|---------|"
  for kind in terrain polyface blocks; do
    for faces in 10000 100000 1000000; do
      [ "$quick" = 1 ] && [ "$faces" = 1000000 ] && continue
      name=$kind-$(awk -v f="$faces" 'BEGIN { printf "1e%d", log(f) / log(10) + 0.5 }')
      [ "$name" = terrain-1e6 ] && name=terrain-1m
      file=$(drawing "$kind" "$faces" "$name")
      read -r s k < <(run_lumora "$file" plain "$data/$name.plain.wrl")
      awk -v kind="$kind" -v faces="$faces" -v s="$s" -v kib="$k" -v bytes="$(stat -c %s "$file")" 'BEGIN {
        printf "| %-20s | %6d | %7.3f | %7.2f | %7.0f | %7.2f |\n", kind, faces, s, s / faces * 1e6,
               kib / 1024, kib * 1024 / bytes }'
    done
  done
fi

if [ "$quick" = 0 ] && { [ -z "$only" ] || [ "$only" = threads ]; }; then
  file=$(drawing terrain 1000000 terrain-1m)
  echo
  echo "| terrain 1M on N processors |  plain s | gzip s | gzip / plain |"
  echo "|----------------------------|----------|--------|--------------|"
  # 1 to 16, and all the machine has when that is fewer than 16.
  counts="1 2 4 8 16"
  [ "$(nproc)" -ge 16 ] || counts="$counts $(nproc)"
  for n in $counts; do
    [ "$n" -le "$(nproc)" ] || continue
    read -r ps _ < <(run_lumora "$file" plain "$data/threads.plain.wrl" "0-$((n - 1))")
    read -r gs _ < <(run_lumora "$file" gzip "$data/threads.gzip.wrl" "0-$((n - 1))")
    printf "| %26d | %8.2f | %6.2f | %12s |\n" "$n" "$ps" "$gs" "$(ratio "$gs" "$ps")"
  done
fi

if [ "$quick" = 0 ] && { [ -z "$only" ] || [ "$only" = lines ]; }; then
  faces=$(drawing terrain 1000000 terrain-1m)
  lines=$(drawing lines 1000000 lines-1m)
  cp "$data/plain.reg" "$data/run-lines.reg"
  export LUMORA_REGISTRY=$data/run-lines.reg
  read -r ls fs lf lk fk < <(paired \
    "$lumora export $lines -o $data/lines-1m.wires.wrl --quiet --option exportLines=1" \
    "$lumora export $faces -o $data/terrain-1m.plain.wrl --quiet")
  unset LUMORA_REGISTRY
  echo
  echo "| a million entities, plain             |       s | peak MB | x 3DFACE (pairs) |"
  echo "|---------------------------------------|---------|---------|------------------|"
  awk -v s="$fs" -v k="$fk" 'BEGIN { printf "| %-37s | %7.2f | %7.0f | %16s |\n", "terrain 1M: 3DFACE triangles", s, k / 1024, "-" }'
  awk -v s="$ls" -v k="$lk" -v r="$lf" 'BEGIN { printf "| %-37s | %7.2f | %7.0f | %16.2f |\n", "lines 1M: LINEs with exportLines", s, k / 1024, r }'
fi
