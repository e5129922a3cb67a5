#!/bin/sh
# A private PostgreSQL server for the history tests:
#   postgres_server.sh start DIR PORT   initdb into DIR/data, listen on the
#                                       socket directory DIR/sock and on
#                                       127.0.0.1:PORT, create morvek_test
#   postgres_server.sh stop DIR         stop it
# The superuser is morvek: trusted on the socket, password "history-test"
# over TCP (the tests use that to see a login refused). As root the server
# runs as the user postgres, which owns DIR.
set -eu
action=$1
dir=$2
port=${3:-}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "the history tests need a PostgreSQL server: apt-get install postgresql" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case $action in
  start)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir/sock"
    echo history-test >"$dir/password"
    if [ "$(id -u)" = 0 ]; then chown -R postgres "$dir"; fi
    as_server "$bin/initdb" -D "$dir/data" -U morvek --pwfile="$dir/password" \
      --auth-local=trust --auth-host=scram-sha-256 -E UTF8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/sock -c fsync=off -c max_connections=60" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    as_server "$bin/psql" -q -h "$dir/sock" -p "$port" -U morvek -d postgres \
      -c "CREATE DATABASE morvek_test" >/dev/null
    ;;
  stop)
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
esac
