"""Checks a GitLab Code Quality report: a JSON array of issues, each with
the fields GitLab reads (description, check_name, fingerprint, severity,
location.path, location.lines.begin), fingerprints unique."""
import json
import sys

SEVERITIES = {"info", "minor", "major", "critical", "blocker"}


def fail(index, what):
    sys.exit(f"issue {index}: {what}")


with open(sys.argv[1], encoding="utf-8") as file:
    issues = json.load(file)
if not isinstance(issues, list):
    sys.exit("not a JSON array")
fingerprints = set()
for i, issue in enumerate(issues):
    for key in ("description", "check_name", "fingerprint"):
        if not isinstance(issue.get(key), str) or not issue[key]:
            fail(i, f"no {key}")
    if issue["severity"] not in SEVERITIES:
        fail(i, f"severity {issue['severity']!r}")
    if issue["fingerprint"] in fingerprints:
        fail(i, "fingerprint given before")
    fingerprints.add(issue["fingerprint"])
    location = issue.get("location", {})
    if not isinstance(location.get("path"), str) or not location["path"]:
        fail(i, "no location.path")
    begin = location.get("lines", {}).get("begin")
    if not isinstance(begin, int) or isinstance(begin, bool) or begin < 1:
        fail(i, "no location.lines.begin from 1")
