#pragma once
// Undo and redo over whole-scene snapshots. A snapshot holds the figures in runs shared with the
// snapshots they did not change between, so recording a step on a long list costs a comparison
// rather than a copy, and a history of steps costs about the figures they changed. Pictures share
// pixels copy-on-write besides. A snapshot never changes once taken: it behaves as a deep copy.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/Scene.h"

namespace korvan {

// The figures of a list as a snapshot keeps them.
class SharedFigures {
 public:
  SharedFigures() = default;
  // The figures of list; a run of base whose figures all equal list's at the same places is shared
  // rather than copied.
  explicit SharedFigures(const std::vector<stFigure>& list, const SharedFigures* base = nullptr);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const stFigure& operator[](std::size_t i) const { return (*runs_[i / kRun])[i % kRun]; }

  // Makes list hold these figures, copying only the runs that differ from what it holds at their
  // places.
  void AssignTo(std::vector<stFigure>& list) const { Put(list, false); }
  // The same for a snapshot about to be dropped: the figures of runs no other snapshot shares are
  // moved rather than copied.
  void MoveTo(std::vector<stFigure>& list) && { Put(list, true); }

  // How many figures a run holds (the last one fewer).
  static constexpr std::size_t kRun = 64;

 private:
  void Put(std::vector<stFigure>& list, bool consume) const;

  // Never changed while shared; a run held by this snapshot alone may be emptied by MoveTo.
  std::vector<std::shared_ptr<std::vector<stFigure>>> runs_;
  std::size_t size_ = 0;
};

// A scene as it was: what stScena holds, the figures shared.
struct Snapshot {
  SharedFigures Figures;
  ColorRef BackgroundColor = 0xFFFFFF;
  std::int32_t ImageWidth = 1280;
  std::int32_t ImageHeight = 1024;
  FormulaGrid FormulaRows;
};

// Newest snapshot first; never more than depth of them (the oldest goes silently).
using SnapshotList = std::vector<Snapshot>;

// Inserts a snapshot of scene at the front of list, sharing the runs of list's newest one, and trims
// list to depth entries.
void PushSnapshot(SnapshotList& list, const stScena& scene, int depth);

// Removes the newest snapshot; false when list is empty.
bool DropNewestSnapshot(SnapshotList& list);

// Records scene before a change: its FormulaRows become gridRows (the formula table as it stands)
// and a snapshot goes to the front of undo. Sets modified. The redo list is left as it is.
void PushUndoSnapshot(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, int depth, bool& modified);

// Undo: when undo is not empty, scene (with gridRows as its formula rows) goes to the front of
// redo and the newest undo snapshot becomes the scene, leaving undo. False when undo is empty.
bool UndoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth);

// Redo: the same with the lists swapped; the present scene is recorded as PushUndoSnapshot does,
// so modified is set.
bool RedoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth,
               bool& modified);

// What putting after in the place of before changed, for a view that repaints by area: the figures
// of before missing from after, those after puts among the others or appends (reshape), and the
// places in after of the other figures that differ from what they were (touched, ascending).
// Figures are followed by their Guid in list order, looking a few places ahead where the lists
// part. False, with nothing said, when that names more than limit figures: then it is cheaper to
// take anything as changed.
bool FigureListChange(const SharedFigures& before, const std::vector<stFigure>& after, std::size_t limit,
                      ListReshape& reshape, std::vector<int>& touched);

}  // namespace korvan
