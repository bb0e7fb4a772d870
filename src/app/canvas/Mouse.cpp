// The canvas under the mouse: tools, press, move, release and double click.

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "app/CanvasWidgets.h"
#include "app/KorvanForm.h"
#include "app/ToolCursors.h"
#include "editing/Selection.h"
#include "figures/TableCommands.h"
#include "formula/NamingRules.h"
#include "support/Guid.h"

namespace korvan {

FigureKind TKorvanForm1::ToolKind() const {
  for (const CreationToolEntry& t : creationTools_)
    if (t.button->isChecked()) return t.kind;
  return FigureKind::None;
}

bool TKorvanForm1::PipetteDown() const { return PipetkaSpeedButton1->isChecked(); }

void TKorvanForm1::SetToolCursor() {
  const bool filled = FigureStyleComboBox1->currentIndex() != 0;
  for (const CreationToolEntry& t : creationTools_) {
    if (t.button->isChecked()) {
      PaintBox1->setCursor(ToolCursor(filled && t.filledCursor ? t.filledCursor : t.cursor));
      return;
    }
  }
  PaintBox1->setCursor(PipetteDown() ? ToolCursor(22) : QCursor(Qt::ArrowCursor));
}

void TKorvanForm1::LineSpeedButton1Click() {
  canvasMenuEnabled_ = !PipetteDown();
  if (canvasMenuEnabled_) {
    DeselectAll();
    RedrawScene(1);
  }
  UpdateCommandStates();
}

void TKorvanForm1::NoneSpeedButton1Click() { canvasMenuEnabled_ = true; }

void TKorvanForm1::UpdateHoverCursor(int x, int y) {
  switch (HoverCursorAt(Scene.Figures, PipetteDown(), x, y)) {
    case HoverCursor::Default: PaintBox1->setCursor(Qt::ArrowCursor); break;
    case HoverCursor::Pipette: PaintBox1->setCursor(ToolCursor(22)); break;
    case HoverCursor::SizeAll: PaintBox1->setCursor(Qt::SizeAllCursor); break;
    case HoverCursor::SizeNWSE: PaintBox1->setCursor(Qt::SizeFDiagCursor); break;
    case HoverCursor::SizeNESW: PaintBox1->setCursor(Qt::SizeBDiagCursor); break;
    case HoverCursor::SizeNS: PaintBox1->setCursor(Qt::SizeVerCursor); break;
    case HoverCursor::SizeWE: PaintBox1->setCursor(Qt::SizeHorCursor); break;
    case HoverCursor::No: PaintBox1->setCursor(Qt::ForbiddenCursor); break;
  }
}

std::optional<ColorRef> TKorvanForm1::SceneColorAt(int x, int y) const {
  if (!SceneBitmap.valid(x, y)) return std::nullopt;
  const QRgb c = SceneBitmap.pixel(x, y);
  return FromQRgb(c);
}

void TKorvanForm1::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Drag.StepX = x;
  Drag.StepY = y;
  // A right click with the pipette picks the brush colour instead of opening the menu.
  canvasMenuEnabled_ = !PipetteDown();

  if (PipetteDown() && (button == Qt::LeftButton || button == Qt::RightButton)) {
    if (const std::optional<ColorRef> color = SceneColorAt(x, y)) {
      const bool pen = button == Qt::LeftButton;
      (pen ? Style.PenColor : Style.BrushColor) = *color;
      ShowStyleColors();
      const int s = FindSelected();
      if (s >= 0) {
        PushUndo();
        stFigure& f = Scene.Figures[static_cast<std::size_t>(s)];
        (pen ? f.PenColor : f.BrushColor) = *color;
        NoneSpeedButton1->setChecked(true);
        RedrawScene(1);
        UpdateCommandStates();
        return;
      }
    }
  }

  if (button != Qt::LeftButton || shift.testFlag(Qt::ControlModifier)) return;
  PaintState.MousePressed = true;

  const int s = FindSelected();
  if (s >= 0 && BeginDrag(Scene.Figures[static_cast<std::size_t>(s)], x, y, Drag)) {
    PushUndo();
    PaintState.DragExisting = true;
    RedrawScene(1);
    return;
  }

  DeselectAll();
  const FigureKind kind = ToolKind();
  if (kind == FigureKind::None) {
    PaintState.MousePressed = false;
    RedrawScene(1);
    UpdateCommandStates();
    return;
  }

  SetToolCursor();
  PushUndo();
  PaintState.DragExisting = false;
  StyleFromPanel();
  Scene.Figures.push_back(NewFigure(kind, x, y, Style, State.ShowStrelki, NewGuidText()));
  Scene.BackgroundColor = State.BackgroundColor;
  Scene.ImageWidth = State.ImageWidth;
  Scene.ImageHeight = State.ImageHeight;
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
  MouseX = x;
  MouseY = y;
  if (PaintState.MousePressed && !PaintState.DragExisting)
    SetToolCursor();
  else
    UpdateHoverCursor(x, y);

  if (PaintState.MousePressed && !shift.testFlag(Qt::ControlModifier)) {
    const int s = FindSelected();
    if (s >= 0) {
      if (PaintState.DragExisting) {
        // A resized cell carries its edges to its column, its row and their neighbours.
        if (DragFigure(Scene.Figures, s, x, y, Drag) == DragStep::TableResized)
          RelayoutTableEdges(Scene.Figures, s, Drag.DragMode);
      } else {
        ExtendNewFigure(Scene.Figures[static_cast<std::size_t>(s)], x, y);
      }
      RedrawScene(1);
    }
  }

  bsSkinStatusPanel1->setText(QStringLiteral(" X=%1  Y=%2").arg(x).arg(y));
  const int s = FindSelected();
  if (s >= 0) {
    const stFigure& f = Scene.Figures[static_cast<std::size_t>(s)];
    bsSkinStatusPanel2->setText(QStringLiteral(" L=%1  H=%2")
                                    .arg(std::abs(static_cast<qint64>(f.X0) - f.X1))
                                    .arg(std::abs(static_cast<qint64>(f.Y0) - f.Y1)));
    statusBar()->repaint();
  }
  DrawMagnifier(x, y);
}

void TKorvanForm1::DiscardNewFigure(int index) {
  DropNewestUndo();
  Scene.Figures.erase(Scene.Figures.begin() + index);
}

bool TKorvanForm1::CompleteNewFigure(int index) {
  // The tools whose figures need more than two corners finish them here, at the release: a text
  // box takes the typing (StartTextEditing), a picture its file (LoadPicture), a snapshot its camera
  // frame (TakePhoto), a table its cells (CreateTableCells).
  if (Scene.Figures[static_cast<std::size_t>(index)].Is(FigureKind::Table)) return CreateTableCells(index);
  if (Scene.Figures[static_cast<std::size_t>(index)].Is(FigureKind::Picture)) return LoadPicture(index, true);
  if (Scene.Figures[static_cast<std::size_t>(index)].Is(FigureKind::Photo)) return TakePhoto(index, true);
  if (Scene.Figures[static_cast<std::size_t>(index)].Is(FigureKind::Text)) StartTextEditing();
  return true;
}

void TKorvanForm1::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
  PaintBox1->setCursor(Qt::ArrowCursor);
  // A release with Ctrl held leaves the press going: later moves go on drawing or dragging.
  if (!PaintState.MousePressed || shift.testFlag(Qt::ControlModifier)) return;
  PaintState.MousePressed = false;
  const bool dragged = PaintState.DragExisting;
  PaintState.DragExisting = false;
  const int s = FindSelected();
  if (s < 0) return;

  bool discarded = false;
  stFigure& f = Scene.Figures[static_cast<std::size_t>(s)];
  if (dragged) {
    // The figure keeps a shift of at most one pixel, but no undo step is spent on it.
    if (DragMovedLessThan2(f, Drag)) DropNewestUndo();
  } else if (BelowMinSize(f, State.MinFigureSize)) {
    DiscardNewFigure(s);
    discarded = true;
  } else {
    FinishNewFigure(f, x, y, UniqueFigureName(FormulaRowsFromGrid(), NamingScope{Scene.Figures, State, Link}));
    if (!CompleteNewFigure(s)) {
      DiscardNewFigure(s);
      discarded = true;
    }
  }
  RedrawScene(1);
  if (!discarded) ShowFigureProperties(s);
  UpdateCommandStates();
}

void TKorvanForm1::Image1DblClick(Qt::KeyboardModifiers shift) {
  const int a = FindSelected();
  PaintBoxFocusEdit1->setFocus();
  const int b = PickFigure(MouseX, MouseY);
  if (b >= 0) {
    ShowFigureProperties(b);
    // In-place text editing of a text box or a rectangle already selected, or of any table cell,
    // with one undo snapshot for all its typing.
    const stFigure& f = Scene.Figures[static_cast<std::size_t>(b)];
    if ((a == b && (f.Is(FigureKind::Text) || f.Is(FigureKind::Rectangle))) || f.Is(FigureKind::Table)) {
      PushUndo();
      StartTextEditing();
    }
  }
  RedrawScene(1);
  // Ctrl with the double click opens the picture of a picture figure at its own size.
  if (b >= 0 && shift.testFlag(Qt::ControlModifier) &&
      (Scene.Figures[static_cast<std::size_t>(b)].Is(FigureKind::Picture) ||
       Scene.Figures[static_cast<std::size_t>(b)].Is(FigureKind::Photo)))
    ViewPictiureItem1Click();
  UpdateCommandStates();
}

void TKorvanForm1::PaintBox1Click() { PaintBoxFocusEdit1->setFocus(); }

int TKorvanForm1::FindSelected() const { return korvan::FindSelected(Scene.Figures); }

void TKorvanForm1::DeselectAll() {
  DeselectAllFigures(Scene.Figures);
  Timer1->stop();
  bsSkinStatusPanel2->setText(QString());
}

int TKorvanForm1::PickFigure(int x, int y) {
  DeselectAll();
  return korvan::PickFigure(Scene.Figures, x, y);
}

void TKorvanForm1::SelectAllItem1Click() {
  SelectAllFigures(Scene.Figures);
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::FigureComboBox1Change() {
  const int index = FigureComboBox1->currentIndex();
  if (index < 0 || index >= static_cast<int>(Scene.Figures.size())) return;
  DeselectAll();
  Scene.Figures[static_cast<std::size_t>(index)].Selected = true;
  RedrawScene(1);  // refills the list
  FigureComboBox1->setCurrentIndex(index);
  UpdateCommandStates();
}

}  // namespace korvan
