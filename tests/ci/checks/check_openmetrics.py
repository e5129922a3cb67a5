"""Reads an OpenMetrics text exposition with the parser of the Prometheus
Python client (Debian: python3-prometheus-client), which insists on the
format's rules (# EOF at the end, units that end the metric name, escaped
label values), and checks what morvek-ci promises: gauges in bytes, each
series once."""
import sys

try:
    from prometheus_client.openmetrics.parser import (
        text_string_to_metric_families,
    )
except ImportError:
    sys.exit("the OpenMetrics parser is missing: "
             "apt-get install python3-prometheus-client")

with open(sys.argv[1], encoding="utf-8") as file:
    text = file.read()
try:
    families = list(text_string_to_metric_families(text))
except ValueError as error:
    sys.exit(f"not OpenMetrics: {error}")

seen = set()
for family in families:
    if family.type != "gauge" or family.unit != "bytes":
        sys.exit(f"{family.name}: {family.type} in {family.unit!r}, "
                 "expected a gauge in bytes")
    if not family.samples:
        sys.exit(f"{family.name}: no sample")
    for sample in family.samples:
        series = (sample.name, tuple(sorted(sample.labels.items())))
        if series in seen:
            sys.exit(f"series given twice: {series}")
        seen.add(series)
if not families:
    sys.exit("no metric")
