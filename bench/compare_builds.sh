#!/usr/bin/env bash
# Runs the same benchmarks from two release builds side by side, alternating base and new, and
# prints each benchmark's median CPU time in both and their ratio (new / base).
#   bash bench/compare_builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [ROUNDS]
# A build dir is what `cmake --preset release` makes (its bench/ holds korvan_bench_*). To measure
# against an earlier commit: git worktree add ../base <commit> && (cd ../base && cmake --preset
# release && cmake --build --preset release), then pass ../base/build/release.
set -euo pipefail
base=$1
new=$2
rounds=${3:-3}
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)

# bench binary : filter
runs=(
  "korvan_bench_editing:BM_PushUndo|BM_DocumentEdit"
  "korvan_bench_render:BM_RedrawScene/1280/1024"
  "korvan_bench_caret:BM_BlinkTick"
  "korvan_bench_formula_grid:BM_FormulaKeystroke"
)
for ((r = 0; r < rounds; ++r)); do
  for run in "${runs[@]}"; do
    bin=${run%%:*}
    filter=${run#*:}
    for side in base new; do
      dir=$base
      [ "$side" = new ] && dir=$new
      [ -x "$dir/bench/$bin" ] || continue
      "$dir/bench/$bin" --benchmark_filter="$filter" --benchmark_format=json \
        >"$out/$side.$bin.$r.json" 2>/dev/null
    done
  done
done

python3 - "$out" <<'PY'
import glob, json, os, statistics, sys
def medians(side):
    times = {}
    for path in glob.glob(os.path.join(sys.argv[1], side + ".*.json")):
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                times.setdefault(b["name"], []).append(b["cpu_time"])
    return {k: statistics.median(v) for k, v in times.items()}
base, new = medians("base"), medians("new")
print(f"{'benchmark':45} {'base cpu':>12} {'new cpu':>12} {'new/base':>9}")
for name in sorted(set(base) | set(new)):
    b, n = base.get(name), new.get(name)
    ratio = f"{n / b:.2f}" if b and n else "—"
    fb = f"{b:.1f}" if b else "—"
    fn = f"{n:.1f}" if n else "—"
    print(f"{name:45} {fb:>12} {fn:>12} {ratio:>9}")
PY
echo "(CPU times in each benchmark's own unit; medians of $rounds rounds)"
