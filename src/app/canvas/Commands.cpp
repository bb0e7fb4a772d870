// The window's editing commands: undo and redo, binding, the figure clipboard, deletion and
// drawing order. Each asks the document for its change; the document's notice repaints.

#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/KorvanForm.h"
#include "editing/FigureEditing.h"
#include "editing/Selection.h"

namespace korvan {

void TKorvanForm1::PushUndo() { doc_.TakeStep(); }

void TKorvanForm1::DropNewestUndo() { doc_.DropStep(); }

void TKorvanForm1::ImagePanel1Resize() { doc_.Notify(SchemeChange::Canvas); }

void TKorvanForm1::UndoSpeedButton1Click() {
  SchemeDocument::Batch batch(doc_);
  if (!doc_.Undo()) return;
  if (const int s = doc_.FindSelected(); s >= 0) ShowFigureProperties(s);
}

void TKorvanForm1::RedoSpeedButton1Click() {
  SchemeDocument::Batch batch(doc_);
  if (!doc_.Redo()) return;
  if (const int s = doc_.FindSelected(); s >= 0) ShowFigureProperties(s);
}

void TKorvanForm1::PrivItem1Click() {
  const int parent = FindSelected();
  if (parent < 0) return;
  SchemeDocument::Batch batch(doc_);
  // The child is the figure under the mouse; picking it deselects the parent for a moment, so the
  // snapshot holds the child selected and an undo of the binding selects the child.
  const int child = PickFigure(MouseX, MouseY);
  doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection, [&](stScena& scene, FormulaGrid&) {
    return BindFigure(scene.Figures, parent, child);
  });
  doc_.Notify(SchemeChange::Selection);
}

void TKorvanForm1::CancelPrivItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
    UnbindFigure(scene.Figures, s);
    return true;
  });
}

void TKorvanForm1::CopyFigureItem1Click() {
  if (doc_.CopySelected()) statusBar()->showMessage(QStringLiteral("Скопировано"), kStatusMessageMs);
}

void TKorvanForm1::PasteFigureItem1Click() {
  if (!doc_.Clipboard().HasFigure) return;
  // The paste deselects the other figures inside its own step; the view lets go of them here.
  Timer1->stop();
  bsSkinStatusPanel2->setText(QString());
  doc_.PasteFigure();
}

void TKorvanForm1::CutFigureItem1Click() {
  SchemeDocument::Batch batch(doc_);
  CopyFigureItem1Click();
  DeleteFigureItem1Click();
}

void TKorvanForm1::DeleteFigureItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  std::vector<int> unbound;  // the figures bound to it lose their parent
  doc_.Edit(
      SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection,
      [&](stScena& scene, FormulaGrid&) { return DeleteFigure(scene.Figures, s, &unbound); }, ListReshape{{s}, 0, {}},
      unbound);
}

bool TKorvanForm1::CanvasFigureKey(QKeyEvent* event) {
  const int s = FindSelected();
  if (s < 0) return false;
  const int key = event->key();
  if (key == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    DeleteFigureItem1Click();
    return true;
  }
  const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return false;
  }
  if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  const auto nudge = [&](stScena& scene, FormulaGrid&) { return NudgeFigure(scene.Figures, s, dx, dy); };
  nudging_ = true;
  if (event->isAutoRepeat() && nudgeMerges_)
    doc_.Change(
        SchemeChange::Figures, [&](stScena& scene, FormulaGrid& rows) { nudge(scene, rows); },
        BindingGroup(doc_.Figures(), s));
  else
    doc_.Edit(SchemeChange::Figures, nudge);
  nudging_ = false;
  nudgeMerges_ = true;
  return true;
}

void TKorvanForm1::SetTopPositionSpeedButton1Click() { BringToFront(); }

void TKorvanForm1::BringToFront() {
  const int s = FindSelected();
  if (s < 0) return;
  SchemeDocument::Batch batch(doc_);
  // A figure already on top takes no step; any other, even one with the topmost one's box, does.
  doc_.Edit(SchemeChange::Figures,
            [&](stScena& scene, FormulaGrid&) { return korvan::BringToFront(scene.Figures, s); });
  doc_.Notify(SchemeChange::Figures);
}

}  // namespace korvan
