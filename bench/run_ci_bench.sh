#!/usr/bin/env bash
# Times morvek-ci export, compare and check against Morvek on pathological
# memory definitions and maps (thousands of identical entries, thousands of
# nested entries, thousands of searches, 100,000 sections), each figure as a
# ratio to Morvek's on the same input in the same session; see ci_bench.py.
#
#   bench/run_ci_bench.sh [RUNS] [BUILD_DIR]
#
# RUNS defaults to 5, BUILD_DIR to build-bench (a Release build made here).
# The inputs go to a scratch directory under /tmp that is removed at the end.
# Needs python3 and GNU time (/usr/bin/time; Debian package "time").
#
# Target: an input that Morvek handles in a second exports in at most 5
# seconds; the script exits 1 when that is missed or a command fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${2:-$root/build-bench}

for tool in python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORVEK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target Morvek morvek-ci -j 2 >/dev/null

scratch=$(mktemp -d /tmp/morvek-ci-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/ci_bench.py" "$build" "$scratch" "$runs"
