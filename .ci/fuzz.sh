#!/usr/bin/env bash
# The fuzz suite: every reader's libFuzzer target (and the two for the line
# reader and the line patterns under them, and those for morvek-ci's
# budget file, export document and pictures) built with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, each run for a bounded time from the seeds
# in the tree. Fails on any finding. fuzz/run_long.sh is the long local run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-40}"

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends clang cmake make \
  nlohmann-json3-dev libcli11-dev libelf-dev libdw-dev libsqlite3-dev libpq-dev pkg-config >/dev/null
# The sanitizer and libFuzzer runtimes: named libclang-rt-14-dev on some
# releases, libclang-rt-dev (which pulls in the versioned one) on others.
apt-get install -y -qq --no-install-recommends libclang-rt-dev >/dev/null ||
  apt-get install -y -qq --no-install-recommends libclang-rt-14-dev >/dev/null

jobs=$(nproc)
cmake -S . -B build-ci-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMORVEK_FUZZ=ON -DMORVEK_BUILD_TESTS=OFF \
  -DMORVEK_WERROR=ON
cmake --build build-ci-fuzz --target morvek_fuzz_targets -j "$jobs"

FUZZ_WORK_DIR="$PWD/build-ci-fuzz/fuzz-work" FUZZ_JOBS="$jobs" \
  bash fuzz/fuzz_all.sh build-ci-fuzz "$seconds"
