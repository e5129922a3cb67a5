#!/usr/bin/env bash
# Collects the seed inputs of every fuzz target into OUT_DIR/<target>/ from
# the inputs already in the tree: examples/ and the end-to-end cases (each
# case's args file says which file is the memory definition, the map of
# which type, and the EEPROM project file), plus a few small samples written
# here for the formats the tree may not hold yet. Nothing is committed.
#
#   fuzz/collect_seeds.sh OUT_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: collect_seeds.sh OUT_DIR}"
max_seed_bytes=65536

listing_targets="fuzz_orbo fuzz_quil fuzz_zild fuzz_orbo_mem32_unlimited"
all_targets="fuzz_memdef $listing_targets fuzz_vexa fuzz_eep fuzz_line_reader fuzz_line_pattern fuzz_budget fuzz_export_document fuzz_html_report"
for target in $all_targets; do mkdir -p "$out/$target"; done

count=0
# add TARGET FILE: copies FILE into the target's seeds when it is a small
# regular file; the name keeps where it came from.
add() {
  local target="$1" file="$2"
  [ -f "$file" ] || return 0
  [ "$(wc -c <"$file")" -le "$max_seed_bytes" ] || return 0
  local name="${file#"$root"/}"
  cp "$file" "$out/$target/${name//\//_}"
  count=$((count + 1))
}

add_map() {
  local type="$1" file="$2"
  case "$type" in
    Orbo|Quil|Zild|Orbo_mem32_unlimited)
      for target in $listing_targets; do add "$target" "$file"; done ;;
    Vexa) add fuzz_vexa "$file" ;;
    *) for target in $listing_targets fuzz_vexa; do add "$target" "$file"; done ;;
  esac
  add fuzz_line_reader "$file"
}

for file in "$root"/examples/*; do
  case "$file" in
    *.memdef) add fuzz_memdef "$file" ;;
    *.map) add_map "$(basename "$file" .map)" "$file" ;;
    *.src) add fuzz_eep "$file" ;;
  esac
done

for case_dir in "$root"/tests/e2e/cases/*/; do
  [ -f "$case_dir/args" ] || continue
  type="$(sed -n 1p "$case_dir/args")"
  def="$(sed -n 2p "$case_dir/args")"
  map="$(sed -n 3p "$case_dir/args")"
  eep="$(sed -n 4p "$case_dir/args")"
  [ -n "$def" ] && add fuzz_memdef "$case_dir/$def"
  [ -n "$map" ] && add_map "$type" "$case_dir/$map"
  [ -n "$eep" ] && add fuzz_eep "$case_dir/$eep"
done

# morvek-ci's cases: budget files, and export documents (the expected output
# of each JSON export, and the documents the cases hold).
for file in "$root"/tests/ci/inputs/budget*.txt "$root"/tests/ci/cases/*/*.txt; do
  add fuzz_budget "$file"
done
for file in "$root"/tests/ci/cases/export_*_json/expected_stdout "$root"/tests/ci/cases/*/*.json; do
  add fuzz_export_document "$file"
  add fuzz_html_report "$file"
done

# Samples of each format, in case the tree holds none yet.
cat >"$out/fuzz_memdef/sample.memdef" <<'TEXT'
// ROM
PROGRAM 0x00000000 0x00040000
PROGRAM 0x00040000 0x00040000   // second bank
MEMORY  FEDF0000 10000
EEPROM  0xFF200000 0x8000
RESERVED 0x0003F000 0x1000
EXTERN  0x10000000 0x2000
SEARCH  .text !debug |init
SEARCH ! |
MEMORY -1 0x100000000
TEXT
cat >"$out/fuzz_orbo/sample.map" <<'TEXT'
Idx Name          Size      VMA       LMA       File off  Algn
  0 .text         00000200  00000000  00000000  00001000  2**2
                  CONTENTS, ALLOC, LOAD, READONLY, CODE
  1 .sdata        00000040  fedf8000  00012340  00002000  2**2
                  CONTENTS, ALLOC, LOAD, DATA
  2 .debug_info   00000100  00000000  00000000  00003000  2**0
                  CONTENTS, READONLY, DEBUGGING
TEXT
cat >"$out/fuzz_quil/sample.map" <<'TEXT'
  5 .data, initialized  00000100  fef00000  x
                  CONTENTS, ALLOC, LOAD, DATA
  9 .init 10 20 x
                  CONTENTS
  2 ubsct 10 20 x
                  ALLOC
TEXT
cat >"$out/fuzz_zild/sample.map" <<'TEXT'
  1 .data         00000100  00012000  00012000  00001000  2**2
                  CONTENTS, ALLOC, LOAD, DATA
  2 .data_begin   00000000  00f00000  00f00000  00002000  2**2
                  CONTENTS
  3 .text         00001000  00000000  00000000  00003000  2**2
                  CONTENTS, ALLOC, LOAD, READONLY, CODE
fedf8000 A __stack_begin
fedf9000 A __stack_end
TEXT
cat >"$out/fuzz_orbo_mem32_unlimited/sample.map" <<'TEXT'
   4 .sdata      00000040  fedf8000  00012340  2**2
                  CONTENTS, ALLOC, LOAD, DATA
   5 [.bss] 00000100 fedf9000 x
                  ALLOC
   7 .text.startup 00000010 00001000 x
                  CONTENTS, ALLOC, LOAD, READONLY, CODE
   8 .heap 00000100 fedfa000 x
                  ALLOC
TEXT
cat >"$out/fuzz_vexa/sample.map" <<'TEXT'
Memory map of the linked image
Name                            Start                 Size
-------------------------------------------------------------------
(header)
CODE .......................... 00F000                000100
DATA .......................... FE0000                000080
Reg. BITS ..................... FE0100                000010  BIT  BIT
 spaced name .................. 001000                000200
.hidden ....................... 002000                000010
Number of symbols: 12
LATE .......................... 003000                000010
TEXT
cat >"$out/fuzz_eep/sample.src" <<'TEXT'
; EEPROM project
_KwoEep_nOnceDataSize
    0x0040;
_KwoEep_nTrippleDataSize
    0x0010;

_KwoEep_nOnceDataFree
    0x0100;
_KwoEep_nTrippleDataFree
    0x0020;
TEXT
# The line reader target reads four control bytes before the text.
printf '\0\0\0\0a\r\nb\0c\r\r\n\n' >"$out/fuzz_line_reader/sample.bin"
printf '\0\0\x05\x31\nPROGRAM 0 100\r\n' >"$out/fuzz_line_reader/crossing.bin"
# The line pattern target: a selector byte (0-2 listed names of Orbo, Quil,
# Zild; 3 free names; 4 and 5 the stack symbols), then one line.
printf '\0   4 .sdata      00000040  fedf8000  00012340  2**2' >"$out/fuzz_line_pattern/orbo.txt"
printf '\1  5 .data, initialized  00000100  fef00000  x' >"$out/fuzz_line_pattern/quil.txt"
printf '\2  1 .data_begin   00000000  00f00000  x' >"$out/fuzz_line_pattern/zild.txt"
printf '\3   5 [.bss] 00000100 fedf9000 x' >"$out/fuzz_line_pattern/free.txt"
printf '\4fedf8000 A __stack_begin' >"$out/fuzz_line_pattern/begin.txt"
printf '\5fedf9000 A __stack_end' >"$out/fuzz_line_pattern/end.txt"

cat >"$out/fuzz_budget/sample.txt" <<'TEXT'
// every rule shape
ROM max 90%
RAM max 0x3000              // comment
SEGMENT 1 max 95.5%
SEARCH ".text !.text." growth 256
SEARCH "//" max 0%
ROM growth 1%
RAM growth 0
TEXT
printf 'ROM max 90%%
SEARCH ".text
RAM max
' >"$out/fuzz_budget/broken.txt"
cat >"$out/fuzz_export_document/sample.json" <<'TEXT'
{"schema": 1, "inputs": {"type": "Orbo", "map": "a.map"},
 "ram": {"total": 1024, "used": 64.5, "percent": 6.3},
 "rom": {"total": 4096, "used": 2304, "percent": null},
 "segments": [{"total": 4096, "used": 2304, "percent": 56.25}],
 "searches": [{"text": ".text ", "total": 2048, "share": 88.9}],
 "sections": [{"name": ".text", "list": "program", "area_index": 0,
               "size": 2048, "bit_flag": 0},
              {"name": "flags", "list": "memory", "area_index": 0,
               "size": 12, "bit_flag": 1}]}
TEXT
cp "$out/fuzz_export_document/sample.json" "$out/fuzz_html_report/sample.json"

echo "collect_seeds: $count files from the tree, samples added, in $out"
