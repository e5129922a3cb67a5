#!/usr/bin/env bash
# The packages: in a native build directory cpack makes the .deb, which
# lintian must pass without errors or warnings; in a Windows build
# directory it makes the .zip. Each package must hold the programs, the man
# pages (Debian) and the documentation, and its programs must run the
# shipped example from the unpacked package.
#   bash .ci/package.sh [BUILD_DIR...]
# The default build directories are those of .ci/run and .ci/windows.sh,
# which must have built them.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

. .ci/packages.sh
install_missing lintian dpkg-dev

# Fails unless the list of files on standard input names each argument.
expect_files() {
  local listing
  listing=$(cat)
  for file in "$@"; do
    if ! grep -q -- "$file\$" <<<"$listing"; then
      echo "package.sh: $file is not in the package:" >&2
      echo "$listing" >&2
      exit 1
    fi
  done
}

# Fails unless the output of the report run shows the report.
expect_report() {
  if ! grep -q 'Morvek Memory Report' <<<"$1"; then
    echo "package.sh: the packaged Morvek printed no report:" >&2
    echo "$1" >&2
    exit 1
  fi
}

check_deb() {
  local build=$1
  echo "== .deb of $build"
  rm -f "$build"/morvek_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$build"/morvek_*.deb)
  dpkg-deb --field "$deb" Package Version Depends Section
  lintian --fail-on error,warning "$deb"
  dpkg-deb --contents "$deb" | expect_files \
    ./usr/bin/Morvek ./usr/bin/morvek-ci \
    ./usr/share/man/man1/Morvek.1.gz ./usr/share/man/man1/morvek-ci.1.gz \
    ./usr/share/doc/morvek/copyright ./usr/share/doc/morvek/README.md \
    ./usr/share/doc/morvek/docs/memory-definition.md
  local root="$build/package-check"
  rm -rf "$root"
  dpkg-deb --extract "$deb" "$root"
  expect_report "$(cd "$root" &&
    usr/bin/Morvek Orbo "$repo/examples/orbo.memdef" "$repo/examples/orbo.map")"
  "$root/usr/bin/morvek-ci" --version
  echo "$(basename "$deb"): lintian clean, programs run"
}

check_zip() {
  local build=$1
  echo "== .zip of $build"
  rm -f "$build"/morvek-*-win64.zip
  (cd "$build" && cpack -G ZIP >/dev/null)
  local zip
  zip=$(ls "$build"/morvek-*-win64.zip)
  local folder
  folder=$(basename "$zip" .zip)
  cmake -E tar tf "$zip" | expect_files \
    "$folder/Morvek.exe" "$folder/morvek-ci.exe" "$folder/README.md" \
    "$folder/LICENSE" "$folder/docs/memory-definition.md"
  local root="$build/package-check"
  rm -rf "$root"
  mkdir -p "$root"
  (cd "$root" && cmake -E tar xf "$zip")
  # Run under Wine, as the tests of that build are, in the unpacked folder,
  # where relative names resolve whether Morvek looks them up beside itself
  # or in the working directory.
  cp examples/orbo.memdef examples/orbo.map "$root/$folder"
  expect_report "$(cd "$root/$folder" &&
    "$build_abs/wine_run.sh" Morvek.exe Orbo orbo.memdef orbo.map | tr -d '\r')"
  "$build_abs/wine_run.sh" "$root/$folder/morvek-ci.exe" --version
  echo "$(basename "$zip"): contents complete, programs run"
}

builds=("$@")
((${#builds[@]})) || builds=(build-ci build-ci-windows)
for build in "${builds[@]}"; do
  build_abs=$(cd "$build" && pwd)
  if [ -f "$build/Morvek.exe" ]; then
    check_zip "$build_abs"
  else
    check_deb "$build_abs"
  fi
done
