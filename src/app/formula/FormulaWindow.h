#pragma once
// The window's parts of the formula table: the grid, the buttons above it, its menu and the
// run-time items of that menu.

#include <QString>

#include <vector>

#include "formula/OtherSchemes.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace korvan {

class FormulaStringGrid;

// One item of the "Добавить в формулу формулу" submenu and the formula name it inserts.
struct stUtilsMenuItem {
  QAction* Item = nullptr;
  QString Name;
};

struct FormulaRegion {
  FormulaStringGrid* Grid = nullptr;
  QWidget* Panel2 = nullptr;
  QMenu* FormulaSGPopupMenu1 = nullptr;
  QAction* AddFormulaItem1 = nullptr;
  QAction* DeleteFormulaItem1 = nullptr;
  QAction* CopyFormulaItem1 = nullptr;
  QAction* CutFormulaItem1 = nullptr;
  QAction* PasteFormulaItem1 = nullptr;
  QAction* SelectFormulaItem1 = nullptr;
  QMenu* AddFormulaInFormulaItem1 = nullptr;
  QMenu* AddInFormulaZnaktem1 = nullptr;
  QMenu* AddInFormulaAreaItem1 = nullptr;
  QMenu* AddInFormulaPerimetrItem1 = nullptr;
  QAction* AddInFormulaWidthItem1 = nullptr;
  QAction* AddInFormulaHeightItem1 = nullptr;
  QAction* SmetaSeparator1 = nullptr;
  QAction* AddValueInSmetatem1 = nullptr;
  QAction* AddFormulaInSmetaItem1 = nullptr;
  std::vector<stUtilsMenuItem> UtilsMenuItems;
  int Quiet = 0;        // the grid is being filled from code: a moved current cell is no user's choice
  bool InExit = false;  // the messages of leaving the grid move the focus again
};

}  // namespace korvan
