// Which commands the window offers for the scene as it stands, and the panel of a figure.

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHash>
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
// One walk over the window's objects finds them all: the states are set after every keystroke in
// the formula grid, and a walk per name cost more than the keystroke's own work.
class NamedControls {
 public:
  NamedControls(const QObject& root, std::initializer_list<const char*> names) {
    for (const char* n : names) byName_.insert(QString::fromLatin1(n), {});
    for (QObject* o : root.findChildren<QObject*>()) {
      const auto it = byName_.find(o->objectName());
      if (it != byName_.end()) it->push_back(o);
    }
  }
  const QList<QObject*>& operator[](const char* name) const {
    static const QList<QObject*> none;
    const auto it = byName_.constFind(QString::fromLatin1(name));
    return it == byName_.cend() ? none : *it;
  }
  template <typename T>
  T* First(const char* name) const {
    for (QObject* o : (*this)[name])
      if (auto* t = qobject_cast<T*>(o)) return t;
    return nullptr;
  }

 private:
  QHash<QString, QList<QObject*>> byName_;
};

// A submenu is shown and enabled through its menu action.
void SetNamed(const NamedControls& controls, const char* name, bool enabled, std::optional<bool> visible = std::nullopt) {
  for (QObject* o : controls[name]) {
    if (auto* a = qobject_cast<QAction*>(o)) {
      a->setEnabled(enabled);
      if (visible) a->setVisible(*visible);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
      menu->menuAction()->setEnabled(enabled);
      if (visible) menu->menuAction()->setVisible(*visible);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      w->setEnabled(enabled);
      if (visible) w->setVisible(*visible);
    }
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
  const char* measureButtons[kFormulaMeasureButtons] = {
      "AddInFormulaAreaFormulaSpeedButton1", "AddInFormulaPerimetrFormulaSpeedButton1",
      "AddInFormulaAreaValueSpeedButton1",   "AddInFormulaPerimetrValueSpeedButton1",
      "AddInFormulaWidthSpeedButton1",       "AddInFormulaHeightSpeedButton1"};
  const NamedControls controls(*this, {"ShemaComboBox1", "SelectAllItem1", "ClearAllItem1", "ClearAllSpeedButton1",
                                       measureButtons[0], measureButtons[1], measureButtons[2], measureButtons[3],
                                       measureButtons[4], measureButtons[5], "AddValueInSmetaSpeedButton1",
                                       "AddFormulaInSmetaSpeedButton1", "LoadPictItem1", "TableItem1"});
  const auto* schemes = controls.First<QComboBox>("ShemaComboBox1");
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
  SetNamed(controls, "SelectAllItem1", st.AnyFigure);
  SetNamed(controls, "ClearAllItem1", st.AnyFigure);
  SetNamed(controls, "ClearAllSpeedButton1", st.AnyFigure);

  for (int b = 0; b < kFormulaMeasureButtons; ++b)
    if (auto* button = controls.First<QWidget>(measureButtons[b])) {
      button->setEnabled(st.MeasureButtons);
      button->setToolTip(st.MeasureHints[b]);
    }
  SetNamed(controls, "AddValueInSmetaSpeedButton1", st.SendValue, st.SendShown);
  SetNamed(controls, "AddFormulaInSmetaSpeedButton1", st.SendFormula, st.SendShown);

  Act("CancelPrivAction1")->setEnabled(st.Unbind);
  SetNamed(controls, "LoadPictItem1", st.LoadPicture);
  if (auto* table = controls.First<QMenu>("TableItem1")) table->menuAction()->setVisible(st.TableShown);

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
