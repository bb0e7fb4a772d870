/*
 * Keeps each figure's extent and, for each 64-pixel cell of a grid over the scene image, the
 * figures whose extent touches it. Reset sizes the grid and empties everything, Set moves one
 * figure between the buckets of its old and new cells, Reshape renumbers after the list changes,
 * and Query gathers the figures meeting an area. A per-figure stamp keeps a figure found in
 * several cells from being reported twice.
 */
#include "render/SceneIndex.h"

#include <algorithm>

namespace korvan {

void SceneIndex::Reset(std::size_t count, QSize sceneSize) {
  // Rounds up, so a 130-pixel width gives (130 + 63) / 64 = 3 columns; a zero size still gets one.
  const int columns = std::max(1, (sceneSize.width() + kCell - 1) / kCell);
  const int rows = std::max(1, (sceneSize.height() + kCell - 1) / kCell);
  if (columns == columns_ && rows == rows_) {
    // Every full repaint starts the index over: the buckets keep their room.
    for (std::vector<int>& b : buckets_) b.clear();
  } else {
    columns_ = columns;
    rows_ = rows;
    buckets_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
  }
  extents_.assign(count, QRect());
  seen_.assign(count, 0);
  query_ = 0;
}

SceneIndex::Cells SceneIndex::CellsOf(const QRect& r) const {
  if (r.isEmpty()) return {};
  // Negative coordinates fall into cell 0 and far ones into the last cell.
  const auto cell = [](int v, int count) { return std::clamp(v < 0 ? 0 : v / kCell, 0, count - 1); };
  return {cell(r.left(), columns_), cell(r.top(), rows_), cell(r.right(), columns_), cell(r.bottom(), rows_)};
}

void SceneIndex::Set(int figure, const QRect& extent) {
  QRect& stored = extents_[static_cast<std::size_t>(figure)];
  // An empty rectangle gives right = -1, so the loops below skip it.
  const Cells was = CellsOf(stored), now = CellsOf(extent);
  stored = extent;
  if (was.left == now.left && was.top == now.top && was.right == now.right && was.bottom == now.bottom) return;
  for (int cy = was.top; cy <= was.bottom; ++cy)
    for (int cx = was.left; cx <= was.right; ++cx) {
      std::vector<int>& b = Bucket(cx, cy);
      b.erase(std::find(b.begin(), b.end(), figure));
    }
  for (int cy = now.top; cy <= now.bottom; ++cy)
    for (int cx = now.left; cx <= now.right; ++cx) Bucket(cx, cy).push_back(figure);
}

void SceneIndex::Reshape(const std::vector<int>& placeAfter, std::size_t after) {
  const auto to = [&](int f) { return placeAfter[static_cast<std::size_t>(f)]; };
  // The kept figures keep their order, so each bucket stays in list order.
  for (std::vector<int>& b : buckets_) {
    // Removed figures leave every bucket; the rest take their new places, still ascending.
    std::erase_if(b, [&](int f) { return to(f) < 0; });
    for (int& f : b) f = to(f);
  }
  std::vector<QRect> moved(after);
  for (std::size_t i = 0; i < extents_.size(); ++i)
    if (placeAfter[i] >= 0) moved[static_cast<std::size_t>(placeAfter[i])] = extents_[i];
  extents_ = std::move(moved);
  seen_.assign(extents_.size(), 0);
  query_ = 0;
}

void SceneIndex::Query(const QRect& area, std::vector<int>& figures) const {
  figures.clear();
  const Cells c = CellsOf(area);
  if (c.right < c.left) return;
  if (++query_ == 0) {
    // The stamps wrapped round: start them over so no old one reads as this query's.
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  for (int cy = c.top; cy <= c.bottom; ++cy)
    for (int cx = c.left; cx <= c.right; ++cx)
      for (int f : buckets_[static_cast<std::size_t>(cy * columns_ + cx)]) {
        std::uint32_t& s = seen_[static_cast<std::size_t>(f)];
        // Already reported through an earlier cell of this area.
        if (s == query_) continue;
        s = query_;
        if (extents_[static_cast<std::size_t>(f)].intersects(area)) figures.push_back(f);
      }
  // Buckets are visited cell by cell, so the list order is restored here.
  std::sort(figures.begin(), figures.end());
}

}  // namespace korvan
