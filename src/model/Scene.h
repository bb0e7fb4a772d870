#pragma once
// A scene: the current drawing and every undo or redo snapshot of it.

#include <QList>
#include <QStringList>

#include <vector>

#include "model/Figure.h"

namespace korvan {

// Rows of the formula table below its header: name, formula text, value, in column order.
using FormulaGrid = QList<QStringList>;

// How an edit changed the figures' places in the list: the places (in the list before it,
// ascending) of the figures it removed, then how many figures it appended at the end, and the
// places (in the list after it, ascending, short of the appended ones) of figures it put among
// those it kept.
struct ListReshape {
  std::vector<int> Removed;
  int Appended = 0;
  std::vector<int> Inserted;

  bool Empty() const { return Removed.empty() && Appended == 0 && Inserted.empty(); }
};

// For a list of before figures: placeAfter, each place's place after reshape (-1 for a removed
// figure), and newPlaces, the places after it that hold new figures (inserted or appended),
// ascending. False, both left empty, when reshape does not fit such a list.
bool ReshapePlaces(const ListReshape& reshape, std::size_t before, std::vector<int>& placeAfter,
                   std::vector<int>& newPlaces);

struct stScena {
  std::vector<stFigure> Figures;  // drawing order: later figures lie above earlier ones
  ColorRef BackgroundColor = 0xFFFFFF;
  std::int32_t ImageWidth = 1280;
  std::int32_t ImageHeight = 1024;
  FormulaGrid FormulaRows;

  friend bool operator==(const stScena&, const stScena&) = default;
};

// Removes every figure and saved formula row; colour and size stay.
void ClearScene(stScena& scene);

}  // namespace korvan
