#!/usr/bin/env bash
# The README's two commands:
#   bash run.sh example   builds Morvek and runs it on the shipped example
#   bash run.sh test      builds everything and runs every test
# Further arguments go to CMake's configure step, e.g. -DMORVEK_CI=OFF.
# BUILD_DIR chooses the build directory (default: build).
#
# On Debian it first installs the packages that the build needs and that
# are missing; that takes root. Without root it names the apt-get line to
# run with sudo and stops.
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-}
case $what in
  example | test) shift ;;
  *)
    echo "usage: bash run.sh example|test [CMake options]" >&2
    exit 2
    ;;
esac

tests=yes ci=yes
[[ " $* " != *" -DMORVEK_BUILD_TESTS=OFF "* ]] || tests=no
[[ " $* " != *" -DMORVEK_CI=OFF "* ]] || ci=no
packages=(cmake make g++)
[ $tests = no ] || packages+=(libgtest-dev)
[ $ci = no ] || packages+=(nlohmann-json3-dev libcli11-dev libelf-dev libdw-dev libsqlite3-dev libpq-dev pkg-config)
# morvek-ci's tests: the cross toolchains that build its firmware images,
# the readers of its outputs, the locale sources of the locale test, the
# databases of the history tests, and the browser that loads its pages.
[ "$what $tests $ci" != "test yes yes" ] ||
  packages+=(gcc-arm-none-eabi gcc-riscv64-unknown-elf gcc-avr binutils-avr avr-libc binutils
    libxml2-utils prometheus python3-prometheus-client python3-yaml locales
    postgresql sqlite3 chromium python3 fonts-dejavu-core)
if command -v dpkg-query >/dev/null; then
  missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed' || missing+=("$package")
  done
  if ((${#missing[@]})); then
    if [ "$(id -u)" != 0 ]; then
      echo "run.sh: missing Debian packages; run" \
        "'sudo apt-get install -y ${missing[*]}' and then this command again" >&2
      exit 1
    fi
    echo "== installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

build=${BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" "$@"
if [ "$what" = example ]; then
  cmake --build "$build" -j "$jobs" --target Morvek
  "$build/Morvek" Orbo examples/orbo.memdef examples/orbo.map
else
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure
fi
