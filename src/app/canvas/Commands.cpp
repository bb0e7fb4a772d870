// The window's editing commands: undo and redo, binding, the figure clipboard, deletion and
// drawing order. Each takes its snapshot before the scene changes and refreshes the window after.

#include <QLabel>
#include <QTableWidget>

#include "app/KorvanForm.h"
#include "editing/History.h"
#include "editing/Selection.h"
#include "formula/FormulaTable.h"
#include "formula/NamingRules.h"
#include "support/Guid.h"

namespace korvan {

void TKorvanForm1::CaptureFormulaRows(stScena& scene) { scene.FormulaRows = FormulaRowsFromGrid(); }

void TKorvanForm1::PushUndo() {
  PushUndoSnapshot(Scene, FormulaRowsFromGrid(), UndoList, State.UndoDepth, State.Modified);
}

void TKorvanForm1::DropNewestUndo() { DropNewestSnapshot(UndoList); }

void TKorvanForm1::RestoreFormulaRows() {
  FormulaGrid rows;
  ResetFormulaTable(rows, Table, Scene.Figures, State, Link);
  if (!Scene.FormulaRows.isEmpty()) {
    rows = Scene.FormulaRows;
    for (QStringList& row : rows)
      while (row.size() < 3) row << QString();
  }
  SetFormulaRowsToGrid(rows);
  FormulaPanel1->setText(Table.Status);
}

void TKorvanForm1::ImagePanel1Resize() {
  ResizeSceneBitmap();
  RedrawScene(1);
  UpdateCommandStates();
}

namespace {

// What undo and redo share once the scene holds the restored snapshot.
void AfterRestore(TKorvanForm1& form, stScena& scene, EditorState& state) {
  form.RestoreFormulaRows();
  state.ImageWidth = scene.ImageWidth;
  state.ImageHeight = scene.ImageHeight;
  form.ImagePanel1Resize();
  const int s = form.FindSelected();
  if (s >= 0) form.ShowFigureProperties(s);
  form.UpdateCommandStates();
}

}  // namespace

void TKorvanForm1::UndoSpeedButton1Click() {
  if (!UndoScene(Scene, FormulaRowsFromGrid(), UndoList, RedoList, State.UndoDepth)) return;
  AfterRestore(*this, Scene, State);
}

void TKorvanForm1::RedoSpeedButton1Click() {
  if (!RedoScene(Scene, FormulaRowsFromGrid(), UndoList, RedoList, State.UndoDepth, State.Modified)) return;
  AfterRestore(*this, Scene, State);
}

void TKorvanForm1::PrivItem1Click() {
  const int parent = FindSelected();
  if (parent < 0) return;
  // The child is the figure under the mouse; picking it deselects the parent for a moment, so the
  // snapshot holds the child selected and an undo of the binding selects the child.
  const int child = PickFigure(MouseX, MouseY);
  if (CanBind(Scene.Figures, parent, child)) {
    PushUndo();
    BindFigure(Scene.Figures, parent, child);
  }
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::CancelPrivItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  UnbindFigure(Scene.Figures, s);
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::CopyFigureItem1Click() {
  if (!CopyFigure(Scene.Figures, FindSelected(), CopyPaste)) return;
  UpdateCommandStates();
}

void TKorvanForm1::PasteFigureItem1Click() {
  if (!CopyPaste.HasFigure) return;
  PushUndo();
  DeselectAll();
  const int index = PasteFigure(Scene.Figures, CopyPaste, NewGuidText(), State.PasteOffset);
  // Named once it is in the list, so that the copied figure's name counts as taken even after a cut.
  Scene.Figures[static_cast<std::size_t>(index)].Name =
      UniqueFigureName(FormulaRowsFromGrid(), NamingScope{Scene.Figures, State, Link});
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::CutFigureItem1Click() {
  CopyFigureItem1Click();
  DeleteFigureItem1Click();
}

void TKorvanForm1::DeleteFigureItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  DeleteFigure(Scene.Figures, s);
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::SetTopPositionSpeedButton1Click() { BringToFront(); }

void TKorvanForm1::BringToFront() {
  const int s = FindSelected();
  if (s < 0) return;
  if (BringToFrontChangesOrder(Scene.Figures, s)) PushUndo();
  korvan::BringToFront(Scene.Figures, s);
  RedrawScene(1);
  UpdateCommandStates();
}

}  // namespace korvan
