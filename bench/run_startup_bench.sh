#!/usr/bin/env bash
# Builds the release start-up benchmark and runs it in 7 fresh processes: the time from main() to
# the first painted canvas over the sample schemes (first window of the process), and the window
# part alone in a warm process. Prints the median and range of each.
# Usage: bench/run_startup_bench.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target korvan_bench_startup
out="$build/startup_bench"
mkdir -p "$out"
for i in 1 2 3 4 5 6 7; do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/korvan_bench_startup" \
    --benchmark_out="$out/run$i.json" --benchmark_out_format=json >/dev/null 2>&1
done
python3 - "$out" <<'PY'
import glob, json, statistics, sys
times = {}
for path in sorted(glob.glob(sys.argv[1] + "/run*.json")):
    for r in json.load(open(path))["benchmarks"]:
        times.setdefault(r["run_name"].split("/")[0], []).append(r["real_time"])
for name, ts in times.items():
    print(f"  {name:32s} median {statistics.median(ts):8.1f} ms   range {min(ts):.1f}-{max(ts):.1f} ms   ({len(ts)} runs)")
PY
