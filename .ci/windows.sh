#!/usr/bin/env bash
# The Windows build: Morvek.exe and morvek-ci.exe cross-compiled with
# Debian's mingw-w64 toolchain (nlohmann-json and CLI11 are header-only and
# serve it as they are), their unit tests and every end-to-end and golden
# case run under Wine, plus the Windows-only checks (drive letters, program
# directory, exit codes seen by cmd.exe). Self-contained; run from anywhere:
#   bash .ci/windows.sh
# BUILD_DIR chooses the build directory (default build-ci-windows).
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
install_missing cmake make g++-mingw-w64-x86-64 wine64 googletest \
  nlohmann-json3-dev libcli11-dev

build=${BUILD_DIR:-build-ci-windows}
jobs=$(nproc)

echo "== Windows cross build (mingw-w64, warnings as errors)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMORVEK_WERROR=ON
cmake --build "$build" -j "$jobs"

# The tests start a Wine server that outlives them by a few seconds; stop it
# when done.
wine_prefix="$(cd "$build" && pwd)/wineprefix"
stop_wine() {
  WINEPREFIX="$wine_prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
}
trap stop_wine EXIT

echo "== unit tests and end-to-end cases under Wine"
start=$(date +%s)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "== Windows suite passed under Wine in $(($(date +%s) - start)) s"
