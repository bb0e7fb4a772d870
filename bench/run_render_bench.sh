#!/usr/bin/env bash
# Builds the release benchmark of the scene painter, runs it and prints the targets: a full
# repaint of the 1,000-figure scene within 1.5 x the bare QPainter floor at both image sizes, and
# within 16 ms at 1280 x 1024; a zoomed view of it within 1.5 x the 100 % repaint, and a zoom step
# on 10,000 figures within 2 x their 100 % repaint; its PDF export within 5 x its render to PNG.
# Times are medians of 5 repetitions, wall clock and CPU.
# Usage: bench/run_render_bench.sh [build dir]   (JSON lands in <build dir>/render_bench_*.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-render}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target korvan_bench_render
# Each comparison runs in a process of its own: what one benchmark leaves in the heap and the
# caches moves the next one's time by up to 40 % on this kind of machine.
groups=("RedrawScene/|BareQPainterFloor|ColdCache" "RedrawScene/1280|RedrawView" "10k" "RenderToPng|ExportPdf")
jsons=()
for i in "${!groups[@]}"; do
  json="$build/render_bench_$i.json"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/korvan_bench_render" --benchmark_repetitions=5 \
    --benchmark_filter="${groups[$i]}" --benchmark_report_aggregates_only=true --benchmark_out="$json" \
    --benchmark_out_format=json >/dev/null 2>&1
  jsons+=("$json")
done
python3 - "${jsons[@]}" <<'PY'
import json, sys
runs = [r for path in sys.argv[1:] for r in json.load(open(path))["benchmarks"]]
med = {r["run_name"].replace("/real_time", ""): r for r in runs if r.get("aggregate_name") == "median"}
print("median of 5 repetitions (ms):                    wall       cpu")
for name, r in med.items():
    print(f"  {name:44s} {r['real_time']:9.2f} {r['cpu_time']:9.2f}")
for size in ("1280/1024", "3000/2000"):
    ours, floor = med[f"BM_RedrawScene/{size}"], med[f"BM_BareQPainterFloor/{size}"]
    r = ours["real_time"] / floor["real_time"]
    print(f"  {size}: RedrawScene / floor = {r:.2f} wall, {ours['cpu_time'] / floor['cpu_time']:.2f} cpu"
          f"  (target <= 1.5: {'met' if r <= 1.5 else 'MISSED'})")
full = med["BM_RedrawScene/1280/1024"]
for zoom in ("25", "50", "200", "400"):
    v = med[f"BM_RedrawView/{zoom}"]
    r = v["cpu_time"] / full["cpu_time"]
    print(f"  zoom {zoom:>3} %: view / 100 % redraw = {r:.2f} cpu  (target <= 1.5: {'met' if r <= 1.5 else 'MISSED'})")
step, full10k = med["BM_ZoomStep10k"], med["BM_RedrawScene10k"]
r = step["cpu_time"] / full10k["cpu_time"]
print(f"  10,000 figures: zoom step / 100 % redraw = {r:.2f} cpu  (target <= 2: {'met' if r <= 2 else 'MISSED'})")
pdf, png = med["BM_ExportPdf"], med["BM_RenderToPng"]
r = pdf["real_time"] / png["real_time"]
print(f"  PDF export / render to PNG = {r:.2f} wall  (target <= 5: {'met' if r <= 5 else 'MISSED'})")
t = med["BM_RedrawScene/1280/1024"]["real_time"]
print(f"  1280/1024: RedrawScene = {t:.2f} ms wall (target <= 16: {'met' if t <= 16 else 'MISSED'})")
PY
