#include "editing/History.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvan {

SharedFigures::SharedFigures(const std::vector<stFigure>& list, const SharedFigures* base) : size_(list.size()) {
  runs_.reserve((size_ + kRun - 1) / kRun);
  for (std::size_t from = 0; from < size_; from += kRun) {
    const std::size_t to = std::min(size_, from + kRun);
    const std::size_t run = from / kRun;
    if (base != nullptr && run < base->runs_.size()) {
      const std::vector<stFigure>& old = *base->runs_[run];
      if (old.size() == to - from && std::equal(old.begin(), old.end(), list.begin() + static_cast<std::ptrdiff_t>(from))) {
        runs_.push_back(base->runs_[run]);
        continue;
      }
    }
    runs_.push_back(std::make_shared<std::vector<stFigure>>(list.begin() + static_cast<std::ptrdiff_t>(from),
                                                            list.begin() + static_cast<std::ptrdiff_t>(to)));
  }
}

void SharedFigures::Put(std::vector<stFigure>& list, bool consume) const {
  // Most steps change a stretch of the list (a few figures, one added or removed): what lies
  // before and after it is kept, and a figure put back among others moves the rest, not copies.
  const std::size_t n = list.size(), m = size_;
  std::size_t head = 0;
  while (head < n && head < m && list[head] == (*this)[head]) ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && list[n - 1 - tail] == (*this)[m - 1 - tail]) ++tail;
  const auto take = [&](std::size_t i) -> stFigure {
    std::vector<stFigure>& run = *runs_[i / kRun];
    if (consume && runs_[i / kRun].use_count() == 1) return std::move(run[i % kRun]);
    return run[i % kRun];
  };
  const std::size_t was = n - head - tail, now = m - head - tail;
  for (std::size_t k = 0; k < std::min(was, now); ++k) list[head + k] = take(head + k);
  const auto at = list.begin() + static_cast<std::ptrdiff_t>(head + std::min(was, now));
  if (now > was) {
    std::vector<stFigure> more;
    more.reserve(now - was);
    for (std::size_t k = was; k < now; ++k) more.push_back(take(head + k));
    list.insert(at, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  } else {
    list.erase(at, at + static_cast<std::ptrdiff_t>(was - now));
  }
}

namespace {

Snapshot SnapshotOf(const stScena& scene, const SharedFigures* base) {
  return Snapshot{SharedFigures(scene.Figures, base), scene.BackgroundColor, scene.ImageWidth, scene.ImageHeight,
                  scene.FormulaRows};
}

void Insert(SnapshotList& list, Snapshot snapshot, int depth) {
  list.insert(list.begin(), std::move(snapshot));
  const std::size_t keep = static_cast<std::size_t>(std::max(depth, 0));
  if (list.size() > keep) list.resize(keep);
}

// Restores the newest snapshot of from into scene and removes it from from.
void RestoreNewest(stScena& scene, SnapshotList& from) {
  Snapshot& s = from.front();
  std::move(s.Figures).MoveTo(scene.Figures);
  scene.BackgroundColor = s.BackgroundColor;
  scene.ImageWidth = s.ImageWidth;
  scene.ImageHeight = s.ImageHeight;
  scene.FormulaRows = std::move(s.FormulaRows);
  from.erase(from.begin());
}

}  // namespace

void PushSnapshot(SnapshotList& list, const stScena& scene, int depth) {
  Insert(list, SnapshotOf(scene, list.empty() ? nullptr : &list.front().Figures), depth);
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

bool UndoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth) {
  if (undo.empty()) return false;
  scene.FormulaRows = gridRows;
  // The present differs from the scene it goes back to by one step: most of its runs are that one's.
  Insert(redo, SnapshotOf(scene, &undo.front().Figures), depth);
  RestoreNewest(scene, undo);
  return true;
}

bool RedoScene(stScena& scene, const FormulaGrid& gridRows, SnapshotList& undo, SnapshotList& redo, int depth,
               bool& modified) {
  if (redo.empty()) return false;
  modified = true;
  scene.FormulaRows = gridRows;
  Insert(undo, SnapshotOf(scene, &redo.front().Figures), depth);
  RestoreNewest(scene, redo);
  return true;
}

bool FigureListChange(const SharedFigures& before, const std::vector<stFigure>& after, std::size_t limit,
                      ListReshape& reshape, std::vector<int>& touched) {
  // How far ahead a figure is looked for when the two lists part: figures put back among others
  // (a deletion undone) or taken out (one redone) come a few at a time.
  constexpr std::size_t kLookAhead = 16;
  ListReshape r;
  std::vector<int> t;
  std::size_t i = 0, j = 0;
  const std::size_t n = before.size(), m = after.size();
  const auto named = [&] { return r.Removed.size() + r.Inserted.size() + t.size(); };
  while (i < n) {
    if (named() > limit) return false;
    if (j < m && before[i].Guid == after[j].Guid) {
      if (!(before[i] == after[j])) t.push_back(static_cast<int>(j));
      ++i, ++j;
      continue;
    }
    // Figures put in before this one?
    std::size_t d = 1;
    while (d <= kLookAhead && j + d < m && after[j + d].Guid != before[i].Guid) ++d;
    if (d <= kLookAhead && j + d < m) {
      for (std::size_t k = 0; k < d; ++k) r.Inserted.push_back(static_cast<int>(j + k));
      j += d;
      continue;
    }
    r.Removed.push_back(static_cast<int>(i++));
  }
  r.Appended = static_cast<int>(m - j);
  if (named() + static_cast<std::size_t>(r.Appended) > limit) return false;
  reshape = std::move(r);
  touched = std::move(t);
  return true;
}

}  // namespace korvan
