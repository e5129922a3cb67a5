#!/usr/bin/env bash
# Times `morvek-ci export --elf` against `nm -S --size-sort` on the same
# generated firmware image (200,000 sized symbols over 50 compile units by
# default; see generate_image.py), in the same session with hyperfine, and
# measures the peak memory of both with GNU time.
#
#   bench/run_elf_bench.sh [SYMBOLS] [BUILD_DIR]
#
# SYMBOLS defaults to 200000, BUILD_DIR to build-elf-bench (a Release build made
# here). The image goes to a scratch directory under /tmp, removed at the end.
# Needs python3, hyperfine, GNU time (/usr/bin/time) and the Arm cross
# binutils (Debian: hyperfine, time, binutils-arm-none-eabi).
#
# Target: export --elf within 2x of nm's time; the script exits 1 when it is
# missed or a command fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
symbols=${1:-200000}
build=${2:-$root/build-elf-bench}

for tool in python3 hyperfine /usr/bin/time arm-none-eabi-as arm-none-eabi-ld \
            arm-none-eabi-nm arm-none-eabi-objdump; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DMORVEK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target morvek-ci -j 2 >/dev/null

scratch=$(mktemp -d /tmp/morvek-elf-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
python3 "$root/bench/generate_image.py" src "$symbols" 50
for source in src/part_*.s; do
  arm-none-eabi-as -mcpu=cortex-m3 -g "$source" -o "${source%.s}.o"
done
arm-none-eabi-ld -T src/image.ld src/part_*.o -o image.elf
arm-none-eabi-objdump -h image.elf > image.map

nm_command="arm-none-eabi-nm -S --size-sort image.elf"
export_command="$build/morvek-ci export Orbo_mem32_unlimited src/image.memdef image.map --elf image.elf"
echo "image: $(stat -c %s image.elf) bytes, $($nm_command | wc -l) sized symbols (nm)"

hyperfine --warmup 2 --runs 10 --export-json times.json \
  -n nm "$nm_command" -n export "$export_command" >/dev/null

peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
nm_peak=$(peak $nm_command)
export_peak=$(peak $export_command)

python3 - "$nm_peak" "$export_peak" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open("times.json"))["results"]}
nm, export = runs["nm"], runs["export"]
ratio = export["median"] / nm["median"]
print("nm -S --size-sort  median %.3f s (user %.3f s), peak %d KiB"
      % (nm["median"], nm["user"], int(sys.argv[1])))
print("export --elf       median %.3f s (user %.3f s), peak %d KiB"
      % (export["median"], export["user"], int(sys.argv[2])))
print("ratio export/nm: %.2f (target <= 2)" % ratio)
sys.exit(0 if ratio <= 2 else 1)
PY
