#!/usr/bin/env bash
# Measures the peak resident memory of the tool on generated section-header
# listings of growing size: an objdump-style section table followed by a
# large nm-style symbol table (with the Zild stack symbols at its end, so
# that a 4096-byte stack in RAM shows the file was read to its end). The
# peak must stay flat as the file grows: the readers keep only the sections
# they take, never the file. Uses /usr/bin/time -v (package "time").
#
#   fuzz/measure_memory.sh MORVEK_EXE [SIZE_MB...]     (default: 10 1024)
#
# SHOW_REPORT=1 prints the report of each run as well.
# The listings are written to a temporary directory and removed at the end.
set -euo pipefail
exe="$(cd "$(dirname "${1:?usage: measure_memory.sh MORVEK_EXE [SIZE_MB...]}")" && pwd)/$(basename "$1")"
shift
sizes="${*:-10 1024}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

cat >"$dir/def.txt" <<'TEXT'
PROGRAM 0 40000
PROGRAM 40000 40000
MEMORY 2DF0000 10000
MEMORY FEDF0000 10000
EXTERN 7F000 800
SEARCH .text
SEARCH |data |bss
TEXT

# The section table: 40 sections, each with its attribute line.
{
  echo "firmware.elf:     file format elf32-v850-rh850"
  echo
  echo "Sections:"
  echo "Idx Name          Size      VMA       LMA       File off  Algn"
  names=(text data bss rodata sdata zdata zbss data_begin)
  for i in $(seq 0 39); do
    printf '%3d .%-12s %08x  %08x  %08x  %08x  2**2\n' "$i" "${names[$((i % 8))]}" \
      $((0x100 + i)) $((0x1000 * i)) $((0x1000 * i)) $((0x10000 + i * 0x100))
    echo "                  CONTENTS, ALLOC, LOAD, DATA"
  done
  echo
  echo "SYMBOL TABLE:"
} >"$dir/head.txt"

# One megabyte of nm-style symbol lines, repeated to the size asked for.
awk 'BEGIN { n = 0; while (n < 1048576) {
  line = sprintf("%08x T _symbol_of_the_application_%07d", n * 16, n);
  print line; n += length(line) + 1 } }' >"$dir/block.txt"

printf '%-10s %-22s %12s %16s %10s\n' size type "file bytes" "max RSS (KiB)" seconds
for size in $sizes; do
  map="$dir/map.txt"
  cp "$dir/head.txt" "$map"
  for _ in $(seq 1 "$size"); do cat "$dir/block.txt"; done >>"$map"
  printf 'fedf8000 A __stack_begin\nfedf9000 A __stack_end\n' >>"$map"
  bytes=$(wc -c <"$map")
  for type in Orbo Zild Orbo_mem32_unlimited; do
    (cd "$dir" && /usr/bin/time -v "$exe" "$type" def.txt map.txt \
      >"$dir/out.txt" 2>"$dir/time.txt")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$dir/time.txt")
    printf '%-10s %-22s %12s %16s %10s\n' "${size}MB" "$type" "$bytes" "$rss" "$secs"
    if [ -n "${SHOW_REPORT:-}" ]; then cat "$dir/out.txt"; fi
  done
  rm -f "$map"
done
