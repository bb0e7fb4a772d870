#pragma once
// The formula table of the window: the grid, the buttons above it, the status line, its menu and
// the run-time items of that menu.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "document/SchemeDocument.h"

class QAction;
class QLabel;
class QMenu;

namespace korvan {

class FormulaStringGrid;

// One item of the "Добавить в формулу формулу" submenu and the formula name it inserts.
struct stUtilsMenuItem {
  QAction* Item = nullptr;
  QString Name;
};

// The formula table of the bottom panel: the buttons above the grid, the grid, the status line
// under it and the grid's menu. It shows the document's rows and changes them through it.
class FormulaTablePanel : public QWidget {
  Q_OBJECT

 public:
  // What the panel asks of the window around it.
  struct Hooks {
    std::function<void()> statesChanged;  // the window's command states are to be set again
    std::function<bool()> schemeChosen;   // the open scheme is one of the scheme list's
  };

  // sendValue and sendFormula are the measure row's commands, which the grid's menu carries too.
  FormulaTablePanel(SchemeDocument& doc, Hooks hooks, QAction* sendValue, QAction* sendFormula,
                    QWidget* parent = nullptr);
  ~FormulaTablePanel() override;
  // The window is going: focus changes while its widgets are torn down reach nothing.
  void Detach();

  FormulaStringGrid* GridWidget() const { return Grid; }
  QMenu* PopupMenu() const { return FormulaSGPopupMenu1; }

  // Grid events; rows and columns are the grid's (row 0 is the first formula row).
  void FormulaStringGrid1GetEditText(int row, int column);
  void FormulaStringGrid1SetEditText(int row, int column, const QString& text);
  void FormulaStringGrid1KeyDown(int key);
  void FormulaStringGrid1Exit();
  void FormulaStringGrid1SelectCell(int row, int column);
  // A formula name typed into a name cell and not yet accepted is checked and, when good, renamed
  // in every formula, which are then recalculated; false when refused (the reason has been shown).
  bool AcceptTypedName();
  // Painting's check of a name cell: the checks of ValidateFormulaName, never a message, no rename.
  bool FormulaNameAcceptable(int row);
  // The table operations over the document's rows.
  void RecalculateAll(bool showMessages);
  void RecalculateRow(int row, bool showMessages);
  void UpdateFormulaStatus(int row);
  bool ValidateFormulaName(int row, bool showMessages);
  void InsertIntoFormula(const QString& text, int position);
  void InsertMeasure(int kind, int position);
  // The measure commands (F3, Ctrl+F3, F4, Ctrl+F4, F5, F6).
  void AddInFormulaAreaFormulaItem1Click();
  void AddInFormulaAreaValueItem1Click();
  void AddInFormulaPerimetrFormulaItem1Click();
  void AddInFormulaPerimetrValueItem1Click();
  void AddInFormulaWidthItem1Click();
  void AddInFormulaHeightItem1Click();
  // The grid's menu and the buttons above the grid.
  void AddFormulaItem1Click();
  void DeleteFormulaItem1Click();
  void CopyFormulaItem1Click();
  void CutFormulaItem1Click();
  void PasteFormulaItem1Click();
  void SelectFormulaItem1Click();
  void AddInFormulaPlusItem1Click(QAction* item);
  void SubMenu1Click(QAction* item);
  void FormulaSGPopupMenu1Popup();

 private:
  // The grid shows rows, writing only the cells that differ.
  void ApplyFormulaRows(const FormulaGrid& rows);
  // The rows as last written into the grid: rows the document left untouched share their data with
  // these, so a keystroke rewrites only the rows it changed, not the whole table. Held row by row,
  // not as a copy of the document's list, so that the document's next change to a row does not
  // copy the whole list.
  std::vector<QStringList> shownRows_;
  void RunMeasureCommand(int kind);
  // The value cell of the grid's current row computed again; showMessages tells a failure.
  void EvaluateCurrentRow(bool showMessages);
  // The undo step of a change to the current cell; a step still owed for selecting it is this one.
  void TakeCellStep();
  // A name cell's text differs from the name it had when its editor opened.
  bool TypedNamePending() const;

  SchemeDocument& doc_;
  Hooks hooks_;
  bool detached_ = false;
  QLabel* FormulaPanel1 = nullptr;  // the status line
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
  // The formula cell whose editor closed last and where its caret was (-1: at the end).
  struct LeftCaret {
    int row = -1;
    int position = -1;
  } leftCaret_;
  bool cellStepPending_ = false;  // the cell selected last has had no step for its editing yet
};

}  // namespace korvan
