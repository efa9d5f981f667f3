#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset) and runs each for a while:
#
#   scripts/fuzz.sh [SECONDS]      (default 25 per target)
#
# dxf_tag_reader_fuzz starts from the small drawings of tests/export, reg_file_fuzz from a small
# registry file; what they find is kept in build/fuzz/corpus-<target>, a crashing input in
# build/fuzz/crash-<target>-*. Ends non-zero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${LUMORA_JOBS:-$(nproc)}"

run() { # target max-len seed...
  local target=$1 maxlen=$2
  shift 2
  local corpus=$build/corpus-$target
  mkdir -p "$corpus"
  for seed in "$@"; do cp -n "$seed" "$corpus/" 2>/dev/null || true; done
  echo "== fuzz $target (${seconds}s)"
  "$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)" -max_total_time="$seconds" \
    -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crash-$target-" "$corpus" 2>&1 | tail -n 12
  return "${PIPESTATUS[0]}"
}

seedReg=$build/seed-registry.reg
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\App]\r\n"Name"="text"\r\n"Count"=dword:00000010\r\n"Data"=hex:01,02,03\r\n' >"$seedReg"

run dxf_tag_reader_fuzz 65536 tests/export/*.dxf
run reg_file_fuzz 4096 "$seedReg"
