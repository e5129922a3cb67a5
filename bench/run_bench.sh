#!/usr/bin/env bash
# Times whole runs of the listing readers on a large generated listing,
# against `wc -l` on the same file in the same session, and measures their
# peak resident memory.
#
#   bench/run_bench.sh [SIZE_MB] [BUILD_DIR]
#
# SIZE_MB defaults to 100, BUILD_DIR to build-bench (a Release build made
# here). The listing goes to a scratch directory under /tmp that is removed
# at the end. Needs python3, hyperfine and GNU time (/usr/bin/time; Debian
# package "time") for the memory figure.
#
# Targets: "Orbo", "Quil" and "Orbo_mem32_unlimited" within 5x of `wc -l`,
# "Zild" (which reads the file twice) within 10x, peak resident memory at
# most 8 MB; 20,000 lines that make a backtracking matcher slow take well
# under 2 s.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
build=${2:-$root/build-bench}

for tool in python3 hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORVEK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target Morvek -j 2 >/dev/null
exe=$build/Morvek

scratch=$(mktemp -d /tmp/morvek-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
listing=$scratch/listing.map
memdef=$root/bench/bench.memdef
python3 "$root/bench/generate_listing.py" "$listing" "$size_mb"
echo "listing: $(du -m "$listing" | cut -f1) MB, $(wc -l <"$listing") lines"

# The report goes to /dev/null; Morvek.amb, if any, to the scratch directory.
cd "$scratch"
types=(Orbo Quil Zild Orbo_mem32_unlimited)
commands=("wc -l $listing")
for type in "${types[@]}"; do
  commands+=("$exe $type $memdef $listing")
done
hyperfine --warmup 2 --runs 10 --style basic --export-json times.json \
  "${commands[@]}" >/dev/null

echo
echo "median seconds and ratio to wc -l (same session):"
python3 - times.json "${types[@]}" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["median"]
labels = ["wc -l"] + sys.argv[2:]
limits = {"Zild": 10}
for label, result in zip(labels, results):
    ratio = result["median"] / base
    limit = limits.get(label, 5)
    verdict = "" if label == "wc -l" else (
        "  (target %dx: %s)" % (limit, "met" if ratio <= limit else "MISSED"))
    print("  %-22s %8.3f s  %6.2fx%s" % (label, result["median"], ratio,
                                          verdict))
PY

echo
echo "peak resident memory:"
for type in "${types[@]}"; do
  kb=$(/usr/bin/time -f %M "$exe" "$type" "$memdef" "$listing" 2>&1 >/dev/null |
       tail -1)
  printf '  %-22s %6d KB%s\n' "$type" "$kb" \
    "$([ "$kb" -le 8192 ] && echo "" || echo "  (over 8 MB)")"
done

echo
python3 "$root/bench/generate_listing.py" --pathological slow_lines.map 20000
start=$(date +%s%N)
"$exe" Orbo "$memdef" slow_lines.map >/dev/null
end=$(date +%s%N)
echo "20,000 lines of a long blank run before a CR (Orbo): $(( (end - start) / 1000000 )) ms"
