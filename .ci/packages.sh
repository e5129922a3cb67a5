# Sourced by the CI suites: install_missing PACKAGE... installs, as root and
# with one apt-get run, the Debian packages of the list that are missing.
install_missing() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q 'install ok installed'; then
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -qq
      apt-get install -y -qq --no-install-recommends "$@" >/dev/null
      return
    fi
  done
}
