#pragma once
// Where each figure paints: its paint extent (every pixel its body, text, dimension lines, labels,
// arrow heads, marks and caret may write), by list position, in the buckets of a coarse grid over
// the scene image. A repaint of a small area then visits only the figures that can reach it
// instead of every figure of the scheme.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace korvan {

class SceneIndex {
 public:
  // Room for count figures, every extent empty, the buckets laid over an image of sceneSize.
  void Reset(std::size_t count, QSize sceneSize);
  std::size_t Size() const { return extents_.size(); }
  // The figure's extent replaced. An empty rectangle means it paints nothing.
  void Set(int figure, const QRect& extent);
  const QRect& Extent(int figure) const { return extents_[static_cast<std::size_t>(figure)]; }
  // The figures whose extent meets area, in list order.
  void Query(const QRect& area, std::vector<int>& figures) const;
  // The list reshaped: each figure moved to placeAfter[its place] (-1: taken out; the kept ones in
  // their order), after places in all, the new ones with empty extents.
  void Reshape(const std::vector<int>& placeAfter, std::size_t after);

 private:
  static constexpr int kCell = 64;
  struct Cells {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  };
  // Extents beyond the image go to its border cells: a query there still finds them.
  Cells CellsOf(const QRect& r) const;
  std::vector<int>& Bucket(int cx, int cy) { return buckets_[static_cast<std::size_t>(cy * columns_ + cx)]; }

  int columns_ = 0, rows_ = 0;
  std::vector<QRect> extents_;
  std::vector<std::vector<int>> buckets_;
  // Per figure, the query that last reported it, so each is reported once.
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t query_ = 0;
};

}  // namespace korvan
