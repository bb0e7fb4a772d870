/*
 * Empties a scene and turns a ListReshape into the map of places that one edit of the figure list
 * produces.
 */
#include "model/Scene.h"

namespace korvan {

void ClearScene(stScena& scene) {
  scene.Figures.clear();
  scene.FormulaRows.clear();
}

bool ReshapePlaces(const ListReshape& reshape, std::size_t before, std::vector<int>& placeAfter,
                   std::vector<int>& newPlaces) {
  placeAfter.clear();
  newPlaces.clear();
  const std::vector<int>& removed = reshape.Removed;
  const std::vector<int>& inserted = reshape.Inserted;
  // Removed and Inserted must be strictly ascending and within their lists; otherwise nothing is
  // mapped.
  if (reshape.Appended < 0 || removed.size() > before) return false;
  const std::size_t kept = before - removed.size();
  const std::size_t middle = kept + inserted.size();  // the places short of the appended ones
  for (std::size_t k = 0; k < removed.size(); ++k)
    if (removed[k] < 0 || static_cast<std::size_t>(removed[k]) >= before || (k > 0 && removed[k] <= removed[k - 1]))
      return false;
  for (std::size_t k = 0; k < inserted.size(); ++k)
    if (inserted[k] < 0 || static_cast<std::size_t>(inserted[k]) >= middle || (k > 0 && inserted[k] <= inserted[k - 1]))
      return false;
  placeAfter.resize(before);
  auto gone = removed.begin();
  auto put = inserted.begin();
  int next = 0;
  // Example: with before 4, Removed {1}, Inserted {0} and Appended 1, placeAfter is {1, -1, 2, 3}
  // and newPlaces is {0, 4}.
  for (std::size_t i = 0; i < before; ++i) {
    if (gone != removed.end() && static_cast<std::size_t>(*gone) == i) {
      placeAfter[i] = -1;
      ++gone;
      continue;
    }
    // Skips the places taken by inserted figures before the next kept figure is given its place.
    while (put != inserted.end() && *put == next) {
      ++put;
      ++next;
    }
    placeAfter[i] = next++;
  }
  newPlaces = inserted;
  for (int k = 0; k < reshape.Appended; ++k) newPlaces.push_back(static_cast<int>(middle) + k);
  return true;
}

}  // namespace korvan
