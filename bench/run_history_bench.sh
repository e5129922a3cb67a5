#!/usr/bin/env bash
# Times morvek-ci history on SQLite: recording an export document of
# 100,000 sections, and show and trend over 10,000 builds of one branch.
#
#   bench/run_history_bench.sh [MORVEK_CI]
#
# MORVEK_CI defaults to build/morvek-ci. The 10,000 builds are copies of one
# recorded build made in SQL (sqlite3, Debian package "sqlite3"), so that
# the benchmark measures the reads, not 10,000 starts of the tool. Each
# figure is the run of least CPU time of 3, as CPU (user + system) and wall
# seconds; on a loaded machine the wall time follows the load, which the
# script prints. Target: every figure under 1 s of CPU; the script exits 1
# when one is missed. Needs GNU time (/usr/bin/time, Debian package "time").
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/morvek-ci}
for tool in python3 sqlite3 /usr/bin/time "$exe"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/morvek-history-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# An export document of 100,000 sections: the history tests' document with
# its sections repeated (and a symbol list each), so that it reads as any
# export does.
python3 - "$root/tests/ci/history/doc_a.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
template = [s for s in doc["sections"] if s["list"] == "program"][0]
sections = []
for i in range(100000):
    s = dict(template)
    s.update(name=f".text.f{i}", address=i * 64, address_hex=f"0x{i * 64:08X}",
             size=16 + i % 48,
             symbols=[{"name": f"f{i}", "size": 16 + i % 48}])
    sections.append(s)
doc["sections"] = sections
json.dump(doc, open("big.json", "w"))
PY

best() {  # "WALL CPU" seconds of the run of "$@" with the least CPU time, of 3
  local best="" cpu=999
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S" -o times "$@" >/dev/null
    read -r wall user sys <times
    local this
    this=$(python3 -c "print(round($user + $sys, 2))")
    if python3 -c "import sys; sys.exit(0 if $this < $cpu else 1)"; then
      cpu=$this
      best="$wall $this"
    fi
  done
  echo "$best"
}

record=$(best "$exe" history record big.json --commit big --branch main \
  --time 2024-01-01T00:00:00Z --db big.sqlite)

"$exe" history record big.json --commit seed --branch long \
  --time 2024-01-01T00:00:00Z --db long.sqlite
sqlite3 long.sqlite <<'SQL'
BEGIN;
DELETE FROM sections; DELETE FROM details;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)
INSERT INTO builds (branch, commit_id, recorded_at, type, map, has_sections,
  ram_used, ram_total, ram_percent, rom_used, rom_total, rom_percent)
SELECT 'long', printf('c%05d', i),
       strftime('%Y-%m-%dT%H:%M:%SZ', 1704067200 + i * 3600, 'unixepoch'),
       type, map, 1, ram_used + i, ram_total, ram_percent, rom_used + 3 * i,
       rom_total, rom_percent
FROM n, builds WHERE builds.commit_id = 'seed';
INSERT INTO segments SELECT b.id, s.idx, s.used + b.id, s.total, s.percent
FROM builds b, segments s WHERE b.commit_id != 'seed';
INSERT INTO searches SELECT b.id, s.idx, s.text, s.total, s.share
FROM builds b, searches s WHERE b.commit_id != 'seed';
COMMIT;
SQL
show=$(best "$exe" history show --branch long --db long.sqlite)
trend=$(best "$exe" history trend --branch long --db long.sqlite -o trend.svg)

report() {
  read -r wall cpu <<<"$2"
  printf '%-32s %6.2f s CPU  %6.2f s wall\n' "$1" "$cpu" "$wall"
}
report "record, 100,000 sections:" "$record"
report "show, 10,000 builds:" "$show"
report "trend, 10,000 builds (SVG):" "$trend"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 -c "import sys; sys.exit(0 if max(${record#* }, ${show#* }, ${trend#* }) < 1 else 1)" ||
  { echo "a figure is 1 s of CPU or more" >&2; exit 1; }
