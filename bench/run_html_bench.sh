#!/usr/bin/env bash
# Times morvek-ci's HTML report on 100,000 sections: `morvek-ci html`,
# `svg` and `html --base`, the size of what they write, and the time until
# headless Chromium has drawn the page; see html_bench.py.
#
#   bench/run_html_bench.sh [RUNS] [BUILD_DIR] [SECTIONS]
#
# RUNS defaults to 5, BUILD_DIR to build-bench (a Release build made here),
# SECTIONS to 100000. The inputs go to a scratch directory under /tmp that
# is removed at the end. Needs python3 and chromium (Debian packages).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${2:-$root/build-bench}
sections=${3:-100000}

for tool in python3 chromium; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install $tool)" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DMORVEK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target morvek-ci -j 2 >/dev/null

scratch=$(mktemp -d /tmp/morvek-html-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/html_bench.py" "$build/morvek-ci" "$scratch" "$runs" "$sections"
