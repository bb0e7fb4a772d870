// Which commands the window offers for the scene as it stands, and the panel of a figure.

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "app/KorvanForm.h"
#include "app/canvas/FigureTools.h"
#include "app/panels/MeasurePanel.h"
#include "app/panels/PropertyPanel.h"
#include "editing/PropertyRules.h"
#include "editing/Selection.h"
#include "formula/FormulaTable.h"

namespace korvan {
namespace {

// Controls of other regions are found by their names, so that a region not built yet is skipped.
// A submenu is shown and enabled through its menu action.
void SetNamed(QObject& root, const char* name, bool enabled, std::optional<bool> visible = std::nullopt) {
  const QString n = QString::fromLatin1(name);
  for (QAction* a : root.findChildren<QAction*>(n)) {
    a->setEnabled(enabled);
    if (visible) a->setVisible(*visible);
  }
  for (QWidget* w : root.findChildren<QWidget*>(n)) {
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      menu->menuAction()->setEnabled(enabled);
      if (visible) menu->menuAction()->setVisible(*visible);
      continue;
    }
    w->setEnabled(enabled);
    if (visible) w->setVisible(*visible);
  }
}

bool CellBlank(const FormulaGrid& rows, int row, int column) { return RowCell(rows, row, column).trimmed().isEmpty(); }

}  // namespace

void TKorvanForm1::UpdateCommandStates() {
  CommandInputs in;
  in.UndoEmpty = doc_.UndoList().empty();
  in.RedoEmpty = doc_.RedoList().empty();
  in.ClipboardHasFigure = doc_.Clipboard().HasFigure;
  in.PenWidth = properties_->PenWidth();
  in.Linked = doc_.Link().Linked();
  const auto* schemes = findChild<QComboBox*>(QStringLiteral("ShemaComboBox1"));
  // Without a scheme list the open scheme is the chosen one.
  in.SchemeChosen = schemes == nullptr || schemes->currentIndex() >= 0;
  const int row = FormulaStringGrid1->currentRow();
  in.RowHasFormula = !CellBlank(doc_.Rows(), row, 1);
  in.RowHasValue = !CellBlank(doc_.Rows(), row, 2);
  const CommandStates st = ComputeCommandStates(doc_.Figures(), in);

  Act("UndoAction1")->setEnabled(st.Undo);
  Act("RedoAction1")->setEnabled(st.Redo);

  measures_->SetFigureSelected(st.FigureSelected);

  Act("CopyFigureAction1")->setEnabled(st.FigureSelected);
  Act("CutFigureAction1")->setEnabled(st.FigureSelected);
  Act("DeleteFigureAction1")->setEnabled(st.FigureSelected);
  Act("SetTopPositionItem1")->setEnabled(st.FigureSelected);
  Act("PrivAction1")->setEnabled(st.FigureSelected);
  Act("PasteFigureAction1")->setEnabled(st.Paste);
  Act("SelectAllItem2")->setEnabled(st.AnyFigure);
  SetNamed(*this, "SelectAllItem1", st.AnyFigure);
  SetNamed(*this, "ClearAllItem1", st.AnyFigure);
  SetNamed(*this, "ClearAllSpeedButton1", st.AnyFigure);

  const char* measureButtons[kFormulaMeasureButtons] = {
      "AddInFormulaAreaFormulaSpeedButton1", "AddInFormulaPerimetrFormulaSpeedButton1",
      "AddInFormulaAreaValueSpeedButton1",   "AddInFormulaPerimetrValueSpeedButton1",
      "AddInFormulaWidthSpeedButton1",       "AddInFormulaHeightSpeedButton1"};
  for (int b = 0; b < kFormulaMeasureButtons; ++b)
    if (auto* button = findChild<QWidget*>(QString::fromLatin1(measureButtons[b]))) {
      button->setEnabled(st.MeasureButtons);
      button->setToolTip(st.MeasureHints[b]);
    }
  SetNamed(*this, "AddValueInSmetaSpeedButton1", st.SendValue, st.SendShown);
  SetNamed(*this, "AddFormulaInSmetaSpeedButton1", st.SendFormula, st.SendShown);

  Act("CancelPrivAction1")->setEnabled(st.Unbind);
  SetNamed(*this, "LoadPictItem1", st.LoadPicture);
  if (auto* table = findChild<QMenu*>(QStringLiteral("TableItem1"))) table->menuAction()->setVisible(st.TableShown);

  properties_->ApplyStates(st);
  UpdateTableCommandStates();
}

void TKorvanForm1::ShowFigureProperties(int index) {
  if (index < 0 || index >= static_cast<int>(doc_.Figures().size())) return;
  const stFigure& f = doc_.Figures()[static_cast<std::size_t>(index)];
  // Loading changes no figure: the controls are set from code, which runs none of their handlers.
  tools_->SetFilled(f.VidFill != 0);
  properties_->LoadFigure(f);
  // The next figure drawn is of the same kind, with the attributes just loaded.
  tools_->SelectFor(f.Kind());
}

}  // namespace korvan
