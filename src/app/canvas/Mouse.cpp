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
#include "app/canvas/FigureTools.h"
#include "app/panels/MeasurePanel.h"
#include "app/panels/PropertyPanel.h"
#include "editing/Selection.h"
#include "figures/TableCommands.h"
#include "formula/NamingRules.h"
#include "support/Guid.h"

namespace korvan {

FigureKind TKorvanForm1::ToolKind() const { return tools_->Kind(); }

bool TKorvanForm1::PipetteDown() const { return tools_->Pipette(); }

void TKorvanForm1::SetToolCursor() { PaintBox1->setCursor(tools_->Cursor()); }

void TKorvanForm1::LineSpeedButton1Click() {
  canvasMenuEnabled_ = !PipetteDown();
  SchemeDocument::Batch batch(doc_);
  if (canvasMenuEnabled_) DeselectAll();
  doc_.Notify(SchemeChange::None);
  UpdateCommandStates();
}

void TKorvanForm1::NoneSpeedButton1Click() { canvasMenuEnabled_ = true; }

void TKorvanForm1::UpdateHoverCursor(int x, int y) {
  switch (HoverCursorAt(doc_.Figures(), doc_.FindSelected(), PipetteDown(), x, y)) {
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

std::optional<ColorRef> TKorvanForm1::SceneColorAt(int x, int y) {
  const QImage& image = SceneImage();
  if (!image.valid(x, y)) return std::nullopt;
  const QRgb c = image.pixel(x, y);
  return FromQRgb(c);
}

void TKorvanForm1::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // The canvas takes no focus, so a name typed for the selected figure is accepted here, before
  // the press can select another; a refused one stops the press (its reason is shown).
  if (!measures_->CommitTypedName()) return;
  Drag.StepX = x;
  Drag.StepY = y;
  // A right click with the pipette picks the brush colour instead of opening the menu.
  canvasMenuEnabled_ = !PipetteDown();

  if (PipetteDown() && (button == Qt::LeftButton || button == Qt::RightButton)) {
    if (const std::optional<ColorRef> color = SceneColorAt(x, y)) {
      const bool pen = button == Qt::LeftButton;
      (pen ? Style().PenColor : Style().BrushColor) = *color;
      properties_->ShowStyleColors();
      const int s = FindSelected();
      if (s >= 0) {
        tools_->SelectNone();
        doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
          stFigure& f = scene.Figures[static_cast<std::size_t>(s)];
          (pen ? f.PenColor : f.BrushColor) = *color;
          return true;
        });
        return;
      }
    }
  }

  if (button != Qt::LeftButton || shift.testFlag(Qt::ControlModifier)) return;
  PaintState.MousePressed = true;

  const int s = FindSelected();
  if (s >= 0 && BeginDrag(doc_.Figures()[static_cast<std::size_t>(s)], x, y, Drag)) {
    // The step of the drag is taken at its press; its release drops it when the figure stayed.
    PaintState.DragExisting = true;
    // Nothing is drawn differently until the mouse moves the figure.
    doc_.TakeStep();
    return;
  }

  SchemeDocument::Batch batch(doc_);
  DeselectAll();
  const FigureKind kind = ToolKind();
  if (kind == FigureKind::None) {
    PaintState.MousePressed = false;
    return;
  }

  SetToolCursor();
  PaintState.DragExisting = false;
  properties_->StyleFromPanel();
  const EditorState& state = doc_.State();
  doc_.Edit(
      SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection,
      [&](stScena& scene, FormulaGrid&) {
        scene.Figures.push_back(NewFigure(kind, x, y, Style(), state.ShowStrelki, NewGuidText()));
        scene.BackgroundColor = state.BackgroundColor;
        scene.ImageWidth = state.ImageWidth;
        scene.ImageHeight = state.ImageHeight;
        return true;
      },
      ListReshape{{}, 1, {}}, {});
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
      // Part of the step taken at the press.
      const auto step = [&](stScena& scene, FormulaGrid&) {
        if (PaintState.DragExisting) {
          // A resized cell carries its edges to its column, its row and their neighbours.
          if (DragFigure(scene.Figures, s, x, y, Drag) == DragStep::TableResized)
            RelayoutTableEdges(scene.Figures, s, Drag.DragMode);
        } else {
          ExtendNewFigure(scene.Figures[static_cast<std::size_t>(s)], x, y);
        }
      };
      if (!PaintState.DragExisting) {
        doc_.Change(SchemeChange::Figures, step, {s});
      } else if (doc_.Figures()[static_cast<std::size_t>(s)].Is(FigureKind::Table)) {
        doc_.Change(SchemeChange::Figures, step);  // a cell may carry any of its table's cells
      } else {
        // Only the figure and those bound to it move.
        if (Drag.GroupOf != s) {
          Drag.Group = BindingGroup(doc_.Figures(), s);
          Drag.GroupOf = s;
        }
        doc_.Change(SchemeChange::Figures, step, Drag.Group);
      }
    }
  }

  bsSkinStatusPanel1->setText(QStringLiteral(" X=%1  Y=%2").arg(x).arg(y));
  const int s = FindSelected();
  if (s >= 0) {
    const stFigure& f = doc_.Figures()[static_cast<std::size_t>(s)];
    bsSkinStatusPanel2->setText(QStringLiteral(" L=%1  H=%2")
                                    .arg(std::abs(static_cast<qint64>(f.X0) - f.X1))
                                    .arg(std::abs(static_cast<qint64>(f.Y0) - f.Y1)));
    statusBar()->repaint();
  }
  DrawMagnifier(x, y);
}

void TKorvanForm1::DiscardNewFigure(int index) {
  doc_.DropStep();
  doc_.Change(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection,
              [index](stScena& scene, FormulaGrid&) { scene.Figures.erase(scene.Figures.begin() + index); });
}

bool TKorvanForm1::CompleteNewFigure(int index) {
  switch (CompletionOf(doc_.Figures()[static_cast<std::size_t>(index)])) {
    case NewFigureCompletion::TableCells: return CreateTableCells(index);
    case NewFigureCompletion::PictureFile: return LoadPicture(index, true);
    case NewFigureCompletion::CameraFrame: return TakePhoto(index, true);
    case NewFigureCompletion::TypedText: StartTextEditing(); return true;
    case NewFigureCompletion::None: return true;
  }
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

  SchemeDocument::Batch batch(doc_);
  bool discarded = false;
  const stFigure& f = doc_.Figures()[static_cast<std::size_t>(s)];
  if (dragged) {
    // The figure keeps a shift of at most one pixel, but no undo step is spent on it; a press that
    // moved nothing is no change at all, and the moves have painted whatever moved.
    if (DragMovedLessThan2(f, Drag))
      doc_.DropStep(!doc_.UndoList().empty() && SameGeometry(doc_.UndoList().front().Figures, doc_.Figures()));
    ShowFigureProperties(s);
    return;
  } else if (BelowMinSize(f, doc_.State().MinFigureSize)) {
    DiscardNewFigure(s);
    discarded = true;
  } else {
    const QString name = UniqueFigureName(doc_.Rows(), doc_.Naming());
    // Only the new figure changes (and, the press over, the looks the painter knows of); what
    // completes it tells its own changes.
    doc_.Change(
        SchemeChange::Figures,
        [&](stScena& scene, FormulaGrid&) { FinishNewFigure(scene.Figures[static_cast<std::size_t>(s)], x, y, name); },
        {s});
    if (!CompleteNewFigure(s)) {
      DiscardNewFigure(s);
      discarded = true;
    }
  }
  if (!discarded) ShowFigureProperties(s);
}

void TKorvanForm1::Image1DblClick(Qt::KeyboardModifiers shift) {
  const int a = FindSelected();
  PaintBoxFocusEdit1->setFocus();
  bool viewPicture = false;
  {
    SchemeDocument::Batch batch(doc_);
    const int b = PickFigure(MouseX, MouseY);
    if (b >= 0) {
      ShowFigureProperties(b);
      // One undo step for all the typing in place, taken by the first key that changes the text.
      if (DoubleClickEditsText(doc_.Figures()[static_cast<std::size_t>(b)], a == b)) {
        StartTextEditing();
        textStepPending_ = true;
      }
      // Ctrl with the double click opens the picture of a picture figure at its own size.
      viewPicture = shift.testFlag(Qt::ControlModifier) && ShowsPicture(doc_.Figures()[static_cast<std::size_t>(b)]);
    }
    doc_.Notify(SchemeChange::Selection);
  }
  if (viewPicture) ViewPictiureItem1Click();
  UpdateCommandStates();
}

void TKorvanForm1::PaintBox1Click() { PaintBoxFocusEdit1->setFocus(); }

int TKorvanForm1::FindSelected() const { return doc_.FindSelected(); }

void TKorvanForm1::DeselectAll() {
  // Nothing selected, nothing to repaint.
  if (doc_.FindSelected() >= 0) {
    const std::vector<int> selected = SelectedFigures(doc_.Figures(), doc_.FindSelected());
    doc_.Change(
        SchemeChange::Selection, [](stScena& scene, FormulaGrid&) { DeselectAllFigures(scene.Figures); }, selected);
  }
  Timer1->stop();
  textStepPending_ = false;
  bsSkinStatusPanel2->setText(QString());
}

int TKorvanForm1::PickFigure(int x, int y) {
  SchemeDocument::Batch batch(doc_);
  DeselectAll();
  int picked = -1;
  std::vector<int> touched;
  doc_.Change(
      SchemeChange::Selection,
      [&](stScena& scene, FormulaGrid&) {
        picked = korvan::PickFigure(scene.Figures, x, y);
        if (picked >= 0) touched.push_back(picked);
      },
      touched);
  return picked;
}

void TKorvanForm1::SelectAllItem1Click() {
  doc_.Change(SchemeChange::Selection, [](stScena& scene, FormulaGrid&) { SelectAllFigures(scene.Figures); });
}

void TKorvanForm1::FigureComboBox1Change() {
  const int index = FigureComboBox1->currentIndex();
  if (index < 0 || index >= static_cast<int>(doc_.Figures().size())) return;
  SchemeDocument::Batch batch(doc_);
  DeselectAll();
  doc_.Change(
      SchemeChange::Selection,
      [index](stScena& scene, FormulaGrid&) { scene.Figures[static_cast<std::size_t>(index)].Selected = true; },
      {index});
  ShowFigureProperties(index);
}

}  // namespace korvan
