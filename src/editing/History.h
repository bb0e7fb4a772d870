#pragma once
// Undo and redo over whole-scene snapshots. A snapshot is an stScena value: its figures copy like
// values and their pictures share pixels copy-on-write, so a snapshot costs little and still
// behaves as a deep copy (a change on either side never reaches the other).

#include <vector>

#include "model/Scene.h"

namespace korvan {

// Newest snapshot first; never more than depth of them (the oldest goes silently).
using SnapshotList = std::vector<stScena>;

// Inserts snapshot at the front of list and trims list to depth entries.
void PushSnapshot(SnapshotList& list, stScena snapshot, int depth);

// Removes the newest snapshot; false when list is empty.
bool DropNewestSnapshot(SnapshotList& list);

// Records scene before a change: its FormulaRows become gridRows (the formula table as it stands)
// and a copy goes to the front of undo. Sets modified. The redo list is left as it is.
void PushUndoSnapshot(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, int depth, bool& modified);

// Undo: when undo is not empty, scene (with gridRows as its formula rows) goes to the front of
// redo and the newest undo snapshot becomes the scene, leaving undo. False when undo is empty.
bool UndoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth);

// Redo: the same with the lists swapped; the present scene is recorded as PushUndoSnapshot does,
// so modified is set.
bool RedoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth,
               bool& modified);

}  // namespace korvan
