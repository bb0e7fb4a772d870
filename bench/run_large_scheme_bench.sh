#!/usr/bin/env bash
# Opening a 100,000-figure scheme. Builds the release benchmark and korvan-cli, writes the scheme
# once into the build folder, then runs `korvan-cli report` and the window to its first painted frame
# in 5 fresh processes each (alternating), and prints the medians, the ratio window / report and
# the resident memory the open scheme holds against the file's size.
# Usage: bench/run_large_scheme_bench.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target korvan_bench_large_scheme korvan-cli
bin="$build/bench/korvan_bench_large_scheme"
dir="$build/large_scheme"
[ -f "$dir/Большая схема.kvn" ] || "$bin" generate "$dir"
out="$build/large_scheme_bench"
rm -rf "$out"
mkdir -p "$out"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq 1 "$runs"); do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bin" --scheme_dir="$dir" \
    --benchmark_out="$out/run$i.json" --benchmark_out_format=json >/dev/null 2>&1
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import glob, json, statistics, sys
runs = {}
for path in sorted(glob.glob(sys.argv[1] + "/run*.json")):
    for r in json.load(open(path))["benchmarks"]:
        runs.setdefault(r["run_name"].split("/")[0], []).append(r)
def med(name, key):
    return statistics.median(r[key] for r in runs[name])
rep = [r["real_time"] for r in runs["BM_Report"]]
win = [r["real_time"] for r in runs["BM_WindowToFirstFrame"]]
size = runs["BM_Report"][0]["file_MB"]
print(f"  scheme file                     {size:8.1f} MB")
print(f"  korvan-cli report               median {statistics.median(rep):8.0f} ms   range {min(rep):.0f}-{max(rep):.0f} ms")
print(f"  window to first frame           median {statistics.median(win):8.0f} ms   range {min(win):.0f}-{max(win):.0f} ms")
ratios = [w / r for w, r in zip(win, rep)]
print(f"  window / report                 median {statistics.median(ratios):8.2f} x   range {min(ratios):.2f}-{max(ratios):.2f}   (target <= 1.2)")
w = "BM_WindowToFirstFrame"
print(f"  window RSS before opening       median {med(w, 'rss_before_MB'):8.1f} MB")
print(f"  window RSS at first frame       median {med(w, 'rss_frame_MB'):8.1f} MB")
print(f"  window RSS 0.5 s later          median {med(w, 'rss_rest_MB'):8.1f} MB")
print(f"  scheme RSS / file, first frame  median {med(w, 'scheme_rss_per_file'):8.2f} x   (target <= 3)")
print(f"  scheme RSS / file, 0.5 s later  median {med(w, 'scheme_rest_rss_per_file'):8.2f} x")
PY
