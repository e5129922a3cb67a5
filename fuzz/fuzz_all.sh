#!/usr/bin/env bash
# Runs fuzz targets, each for a bounded time, from the seeds that
# collect_seeds.sh gathers, and prints the executions and the findings of
# each. Exits 1 when any target found a crash, a sanitizer report, a broken
# reader contract, a leak, a timeout or an out-of-memory.
#
#   fuzz/fuzz_all.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
#
# BUILD_DIR is a build with -DMORVEK_FUZZ=ON; without TARGETs every target
# runs. Environment:
#   FUZZ_WORK_DIR  seeds, grown corpora, logs and crash inputs
#                  (default BUILD_DIR/fuzz-work; corpora are kept between runs)
#   FUZZ_JOBS      targets run at the same time (default: the number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: fuzz_all.sh BUILD_DIR SECONDS [TARGET...]}" && pwd)"
seconds="${2:?usage: fuzz_all.sh BUILD_DIR SECONDS [TARGET...]}"
shift 2
targets="${*:-fuzz_memdef fuzz_orbo fuzz_quil fuzz_zild fuzz_orbo_mem32_unlimited fuzz_vexa fuzz_eep fuzz_line_reader fuzz_line_pattern fuzz_budget fuzz_export_document fuzz_html_report}"
work="${FUZZ_WORK_DIR:-$build/fuzz-work}"
jobs="${FUZZ_JOBS:-$(nproc)}"

rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/corpus" "$work/artifacts" "$work/logs"
# The targets write each input to a file for the readers: in memory where
# the machine has a tmpfs, which makes that cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch="$(mktemp -d /dev/shm/morvek-fuzz.XXXXXX)"
else
  scratch="$(mktemp -d "$work/tmp.XXXXXX")"
fi
trap 'rm -rf "$scratch"' EXIT
"$root/fuzz/collect_seeds.sh" "$work/seeds"

# A small quarantine keeps each input from touching fresh pages (page faults
# cost more than the reading itself); use-after-free is still caught.
export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local target="$1" dict max_len=8192
  case "$target" in
    fuzz_memdef) dict=memdef ;;
    fuzz_vexa) dict=vexa ;;
    fuzz_eep) dict=eep ;;
    fuzz_line_pattern) dict=line_pattern; max_len=256 ;;
    fuzz_budget) dict=budget; max_len=4096 ;;
    fuzz_export_document|fuzz_html_report) dict=export_document; max_len=65536 ;;
    *) dict=listing ;;
  esac
  mkdir -p "$work/corpus/$target" "$scratch/$target"
  local status=0
  TMPDIR="$scratch/$target" "$build/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -max_len="$max_len" -dict="$root/fuzz/dict/$dict.dict" \
    -artifact_prefix="$work/artifacts/$target-" -print_final_stats=1 \
    "$work/corpus/$target" "$work/seeds/$target" \
    >"$work/logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$work/logs/$target.status"
}
export -f run_one
export root build seconds work scratch

echo "fuzz_all: $seconds s per target, $jobs at a time, work in $work"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
total=0
printf '%-28s %12s  %s\n' target executions result
for target in $targets; do
  status="$(cat "$work/logs/$target.status" 2>/dev/null || echo missing)"
  # "Done N runs" at a normal end; after a finding, the last "#N" status.
  runs="$(grep -o 'Done [0-9]* runs' "$work/logs/$target.log" | tail -1 | awk '{print $2}' || true)"
  if [ -z "$runs" ]; then
    runs="$(grep -o '^#[0-9]*' "$work/logs/$target.log" | tail -1 | tr -d '#' || true)"
  fi
  runs="${runs:-0}"
  total=$((total + runs))
  if [ "$status" = 0 ]; then
    printf '%-28s %12s  %s\n' "$target" "$runs" "no finding"
  else
    failed=1
    printf '%-28s %12s  %s\n' "$target" "$runs" "FINDING (exit $status)"
  fi
done
printf '%-28s %12s\n' total "$total"

if [ "$failed" != 0 ]; then
  for target in $targets; do
    if [ "$(cat "$work/logs/$target.status")" != 0 ]; then
      echo "== $target: end of its log ($work/logs/$target.log)"
      tail -n 60 "$work/logs/$target.log"
    fi
  done
  echo "fuzz_all: findings; the inputs are in $work/artifacts"
  exit 1
fi
