// Typing into the selected figure on the canvas: the keys that reach the canvas' focus edit while
// editing is active, and the timer that repaints and blinks the caret.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

#include "app/CanvasWidgets.h"
#include "app/KorvanForm.h"
#include "editing/Selection.h"
#include "editing/TextEditing.h"
#include "figures/TableCommands.h"

namespace korvan {

void TKorvanForm1::StartTextEditing() {
  Timer1->start();
  textStepPending_ = false;
  doc_.State().CaretLine = 0;
  doc_.State().CaretColumn = 0;
  doc_.State().CaretPos = 0;
}

bool TKorvanForm1::TextEditingActive() const {
  return FindSelected() >= 0 && Timer1->isActive() && PaintBoxFocusEdit1->hasFocus();
}

void TKorvanForm1::RedrawSelected() {
  const std::vector<int> selected = SelectedFigures(doc_.Figures());
  RedrawScene(0, &selected);
}

bool TKorvanForm1::CaretBlinkOn() const {
  return Timer1 != nullptr && Timer1->isActive() && Timer1Tag == 1 && PaintBoxFocusEdit1->hasFocus();
}

void TKorvanForm1::Timer1Timer() {
  if (!PaintBoxFocusEdit1->hasFocus() || FindSelected() < 0) return;
  // Between ticks only the caret changes, and it lies inside a selected figure: repaint their
  // boxes alone. Every other change of the scene repaints it whole when it happens.
  const QRect image(QPoint(0, 0), SceneBitmap.size());
  QRect area;
  for (const stFigure& f : doc_.Figures()) {
    if (!f.Selected) continue;
    const auto clampX = [&](int x) { return std::clamp(x, -1, image.width()); };
    const auto clampY = [&](int y) { return std::clamp(y, -1, image.height()); };
    area |= QRect(QPoint(clampX(std::min(f.X0, f.X1)), clampY(std::min(f.Y0, f.Y1))),
                  QPoint(clampX(std::max(f.X0, f.X1)), clampY(std::max(f.Y0, f.Y1))));
  }
  area &= image;
  if (!area.isEmpty() && ViewedCanvas()) {
    RedrawSelected();
  } else if (!area.isEmpty()) {
    PaintState.CaretShown = CaretBlinkOn();
    doc_.UpdateLayout([&](stScena& scene, EditorState& state) {
      painter_.RedrawScene(SceneBitmap, scene, state, PaintState, area);
    });
    PaintBox1->update(area);
  }
  BlinkTick(doc_.State(), Timer1Tag);
}

bool TKorvanForm1::CanvasKeyPress(QKeyEvent* event) {
  if (!TextEditingActive()) return CanvasFigureKey(event);
  const int key = event->key();
  const bool cell = doc_.Figures()[static_cast<std::size_t>(FindSelected())].Is(FigureKind::Table);
  // In a table Tab and Shift+Tab go from cell to cell as in a spreadsheet; elsewhere Tab still
  // moves the keyboard out of the canvas.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if (!cell) return false;
    const bool forward = key == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
    EditNeighbourCell(forward);
    return true;
  }
  // Enter ends the typing; the figure stays selected and keeps what was typed.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    EndTextEditing();
    return true;
  }
  FormKeyDown(key, event->modifiers());
  FormKeyPress(event->text());
  return true;
}

void TKorvanForm1::CanvasKeyboardLeft() {
  // The blink stops with the keyboard leaving the canvas (Tab, a click on another control, another
  // window): the caret goes with it rather than staying drawn until the next repaint.
  if (Timer1 != nullptr && Timer1->isActive() && FindSelected() >= 0 && !CaretBlinkOn()) RedrawSelected();
}

void TKorvanForm1::EndTextEditing() {
  Timer1->stop();
  textStepPending_ = false;
  RedrawScene(1);
}

void TKorvanForm1::EditNeighbourCell(bool forward) {
  const int next = NeighbourTableCell(doc_.Figures(), FindSelected(), forward);
  // Past the first or last cell the typing stays where it is.
  if (next < 0) return;
  {
    SchemeDocument::Batch batch(doc_);
    DeselectAll();
    doc_.Change(SchemeChange::Selection, [next](stScena& scene, FormulaGrid&) {
      scene.Figures[static_cast<std::size_t>(next)].Selected = true;
    });
    ShowFigureProperties(next);
    StartTextEditing();
    // The next key that changes the cell's text takes the step, as after a double click.
    textStepPending_ = true;
    doc_.Notify(SchemeChange::Selection);
  }
  // The caret after the cell's text, where a spreadsheet puts it; the repaint laid its lines out.
  const stFigure& f = doc_.Figures()[static_cast<std::size_t>(next)];
  MoveCaret(f, doc_.State(), CaretKey::CtrlEnd);
  MoveCaret(f, doc_.State(), CaretKey::End);
  Timer1Tag = 1;
  RedrawScene(0);
}

bool TKorvanForm1::FormKeyPress(const QString& text) {
  if (!TextEditingActive()) return false;
  const std::size_t s = static_cast<std::size_t>(FindSelected());
  // The figure is painted here, key by key, not by the notice.
  TypeInPlace([&](stScena& scene) {
    bool typed = false;
    stFigure& f = scene.Figures[s];
    for (QChar c : text) {
      // Control characters (Enter, Backspace, Delete, Esc) type nothing; they are still taken.
      if (c.unicode() < 32 || c.unicode() == 127) continue;
      if (!AcceptsTypedCharacter(c)) {
        QApplication::beep();
        continue;
      }
      TypeCharacter(f, doc_.State(), c);
      typed = true;
      Timer1Tag = 1;
      PaintState.CaretShown = CaretBlinkOn();
      painter_.LayoutAndDrawText(SceneBitmap, f, scene, doc_.State(), PaintState);
    }
    return typed;
  });
  if (ViewedCanvas()) RedrawSelected();
  return true;
}

bool TKorvanForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (!TextEditingActive()) return false;
  const std::size_t s = static_cast<std::size_t>(FindSelected());
  TypeInPlace([&](stScena& scene) { return TextEditingKey(scene, s, key, shift); });
  if (ViewedCanvas()) RedrawSelected();
  return true;
}

void TKorvanForm1::TypeInPlace(const std::function<bool(stScena& scene)>& type) {
  const auto run = [&type](stScena& scene, FormulaGrid&) { return type(scene); };
  // Part of the step the start of the editing took; a double click's step waits for the first
  // key that changes the text, so that editing that types nothing leaves no step.
  if (textStepPending_) {
    if (doc_.Edit(SchemeChange::FigureText, run)) textStepPending_ = false;
  } else {
    doc_.Change(SchemeChange::FigureText, [&run](stScena& scene, FormulaGrid& rows) { run(scene, rows); });
  }
}

bool TKorvanForm1::TextEditingKey(stScena& scene, std::size_t index, int key, Qt::KeyboardModifiers shift) {
  stFigure& f = scene.Figures[index];
  EditorState& state = doc_.State();
  const bool ctrl = shift.testFlag(Qt::ControlModifier);
  std::optional<CaretKey> caret;
  switch (key) {
    case Qt::Key_Left: caret = CaretKey::Left; break;
    case Qt::Key_Right: caret = CaretKey::Right; break;
    case Qt::Key_Up: caret = CaretKey::Up; break;
    case Qt::Key_Down: caret = CaretKey::Down; break;
    case Qt::Key_Home: caret = ctrl ? CaretKey::CtrlHome : CaretKey::Home; break;
    case Qt::Key_End: caret = ctrl ? CaretKey::CtrlEnd : CaretKey::End; break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      if (!(key == Qt::Key_Backspace ? BackspaceKey(f, state) : DeleteKey(f, state))) return false;
      Timer1Tag = 1;
      PaintState.CaretShown = CaretBlinkOn();
      painter_.DrawFigure(SceneBitmap, f, scene, state, PaintState);
      return true;
    default:
      return false;
  }
  MoveCaret(f, state, *caret);
  Timer1Tag = 1;
  PaintState.CaretShown = CaretBlinkOn();
  painter_.LayoutAndDrawText(SceneBitmap, f, scene, state, PaintState);
  return false;
}

}  // namespace korvan
