// Which commands the window offers for the scene as it stands, and the panel of a figure. The
// property panel's rows (colours, pen and brush, text and font, the figure row) join these two as
// they are built.

#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include "app/KorvanForm.h"
#include "editing/Selection.h"

namespace korvan {

void TKorvanForm1::UpdateCommandStates() {
  UndoAction1->setEnabled(!UndoList.empty());
  RedoAction1->setEnabled(!RedoList.empty());

  const int s = FindSelected();
  const bool selected = s >= 0;
  CopyFigureAction1->setEnabled(selected);
  CutFigureAction1->setEnabled(selected);
  DeleteFigureAction1->setEnabled(selected);
  SetTopPositionItem1->setEnabled(selected);
  PrivAction1->setEnabled(selected);
  CancelPrivAction1->setEnabled(selected && !IsBlankGuid(Scene.Figures[static_cast<std::size_t>(s)].GuidParent));
  PasteFigureAction1->setEnabled(CopyPaste.HasFigure);
  UpdateTableCommandStates();
}

void TKorvanForm1::ShowFigureProperties(int index) {
  if (index < 0 || index >= static_cast<int>(Scene.Figures.size())) return;
  const stFigure& f = Scene.Figures[static_cast<std::size_t>(index)];
  // Loading changes no figure: the controls are set from code, which runs none of their handlers.
  FigureStyleComboBox1->setCurrentIndex(f.VidFill != 0 ? 1 : 0);
  Style.PenColor = f.PenColor;
  Style.BrushColor = f.BrushColor;
  Style.PenWidth = f.PenWidth;
  Style.PenStyle = f.PenStyle;
  Style.BrushStyle = f.BrushStyle;

  // The next figure drawn is of the same kind, with the attributes just loaded.
  QToolButton* tool = NoneSpeedButton1;
  for (const CreationToolEntry& t : creationTools_)
    if (t.kind == f.Kind() && !t.button->isHidden()) tool = t.button;
  tool->setChecked(true);
}

}  // namespace korvan
