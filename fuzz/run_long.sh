#!/usr/bin/env bash
# The long local fuzz run: builds the fuzz targets in BUILD_DIR (clang,
# -DMORVEK_FUZZ=ON) and runs every target in rounds, keeping the grown
# corpora, until the executions of all targets together reach MIN_EXECUTIONS
# or a target finds something. Prints the executions of each target per
# round and in total; exits 1 on a finding (the input is in
# BUILD_DIR/fuzz-work/artifacts).
#
#   fuzz/run_long.sh [BUILD_DIR] [SECONDS_PER_TARGET_PER_ROUND] [MIN_EXECUTIONS]
#
# Defaults: build-fuzz, 300 s, 10000000. FUZZ_JOBS sets how many targets run
# at the same time (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
seconds="${2:-300}"
min_executions="${3:-10000000}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMORVEK_FUZZ=ON -DMORVEK_BUILD_TESTS=OFF \
  -DMORVEK_WERROR=ON >/dev/null
cmake --build "$build" --target morvek_fuzz_targets -j "$(nproc)"

work="${FUZZ_WORK_DIR:-$build/fuzz-work}"
declare -A sum
total=0
round=0
while [ "$total" -lt "$min_executions" ]; do
  round=$((round + 1))
  echo "== round $round"
  status=0
  FUZZ_WORK_DIR="$work" "$root/fuzz/fuzz_all.sh" "$build" "$seconds" | tee "$work.round" || status=$?
  while read -r target runs _; do
    case "$target" in *:) ;; fuzz_*) sum[$target]=$(( ${sum[$target]:-0} + runs )) ;; esac
  done <"$work.round"
  rm -f "$work.round"
  total=0
  for target in "${!sum[@]}"; do total=$((total + sum[$target])); done
  if [ "$status" != 0 ]; then
    echo "run_long: finding in round $round"
    exit 1
  fi
done

echo "== run_long: $round rounds, no finding"
for target in $(printf '%s\n' "${!sum[@]}" | sort); do
  printf '%-28s %12s\n' "$target" "${sum[$target]}"
done
printf '%-28s %12s\n' total "$total"
