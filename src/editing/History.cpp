#include "editing/History.h"

#include <algorithm>
#include <utility>

namespace korvan {

void PushSnapshot(SnapshotList& list, stScena snapshot, int depth) {
  list.insert(list.begin(), std::move(snapshot));
  const std::size_t keep = static_cast<std::size_t>(std::max(depth, 0));
  if (list.size() > keep) list.resize(keep);
}

bool DropNewestSnapshot(SnapshotList& list) {
  if (list.empty()) return false;
  list.erase(list.begin());
  return true;
}

void PushUndoSnapshot(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, int depth, bool& modified) {
  modified = true;
  scene.FormulaRows = gridRows;
  PushSnapshot(undo, scene, depth);
}

namespace {

// Restores the newest snapshot of from into scene and removes it from from.
void RestoreNewest(stScena& scene, SnapshotList& from) {
  scene = std::move(from.front());
  from.erase(from.begin());
}

}  // namespace

bool UndoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth) {
  if (undo.empty()) return false;
  stScena present = std::move(scene);
  present.FormulaRows = gridRows;
  PushSnapshot(redo, std::move(present), depth);
  RestoreNewest(scene, undo);
  return true;
}

bool RedoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth,
               bool& modified) {
  if (redo.empty()) return false;
  PushUndoSnapshot(scene, gridRows, undo, depth, modified);
  RestoreNewest(scene, redo);
  return true;
}

}  // namespace korvan
