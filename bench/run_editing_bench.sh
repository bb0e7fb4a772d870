#!/usr/bin/env bash
# Builds the release benchmark of undo snapshots and the drag step, runs it (medians of 3
# repetitions) and prints the targets: PushUndo within 1 ms per snapshot, and 128 held snapshots
# within 1/50 of 128 deep copies.
# Usage: bench/run_editing_bench.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-editing}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target korvan_bench_editing
json="$build/editing_bench.json"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/korvan_bench_editing" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
med = {r["run_name"].split("/")[0]: r for r in runs if r.get("aggregate_name") == "median"}
push = med["BM_PushUndo"]["real_time"]
print(f"PushUndo: {push:.1f} us per snapshot (target <= 1000: {'met' if push <= 1000 else 'MISSED'})")
print(f"deep snapshot: {med['BM_DeepSnapshot']['real_time']:.1f} ms")
held = med["BM_HeldSnapshots"]
ratio = held["deep_per_held"]
print(f"128 snapshots held: {held['held_MB']:.1f} MB, 128 deep copies: {held['deep_MB']:.0f} MB, "
      f"1/{ratio:.1f} (target <= 1/50: {'met' if ratio >= 50 else 'MISSED'})")
print(f"drag step (DragFigure + FollowBindings + full repaint): {med['BM_DragStep']['real_time']:.2f} ms")
PY
