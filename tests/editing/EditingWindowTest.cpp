// The main window's canvas driven with real mouse and key events offscreen.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "app/CanvasWidgets.h"
#include "app/KorvanForm.h"
#include "editing/FigureEditing.h"
#include "render/ScenePainter.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "editing/EditingFixtures.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using test::Rect;

// Corner coordinates of a figure in a form gtest can compare and print. The defaulted == compares
// all four fields, and operator<< makes a failure read as "(10,10)-(60,30)".
struct Box {
  int x0, y0, x1, y1;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
  }
};

// Copies X0, Y0, X1, Y1 exactly as stored and does not order them, so a box whose corners have
// crossed (X0 > X1) stays visible to the checks.
Box BoxOf(const stFigure& f) { return {f.X0, f.Y0, f.X1, f.Y1}; }

class EditingWindowTest : public test::WindowTest {
 protected:
  // Set in the constructor so it is already in place when any test body calls Start. The name
  // checks below expect figures named Фигура_1, Фигура_2 and so on.
  EditingWindowTest() { nameUnnamedFigures_ = true; }

  // Reads whether the tool button with this object name is pressed. The result of findChild is
  // used without a check, so the name must exist.
  bool ToolDown(const char* name) const {
    return form_->findChild<QToolButton*>(QString::fromLatin1(name))->isChecked();
  }
  // Panel 1 shows the mouse point as " X=7  Y=300". Panel 2 shows the selected figure's size as "
  // L=90  H=40".
  QString Status(int n) const {
    return form_->findChild<QLabel*>(QStringLiteral("bsSkinStatusPanel%1").arg(n))->text();
  }
  // The scheme as it stands painted whole by a painter of its own, with the window's last options.
  QImage WholeRepaint() const {
    // copy() detaches the image, so painting on it leaves form_->SceneBitmap as it is for the
    // comparison.
    QImage image = form_->SceneBitmap.copy();
    // The scene and state are taken as local values, and the painter runs on that snapshot.
    // Comparing its result with SceneBitmap checks that the window's own painting matches a full
    // repaint.
    stScena scene = form_->Document().Scene();
    EditorState state = form_->Document().State();
    ScenePainter().RedrawScene(image, scene, state, form_->PaintState);
    return image;
  }
};

// Each creation tool, dragged over a 50×20 box, must add exactly one figure of its kind with
// exactly the dragged box.
TEST_F(EditingWindowTest, EveryCreationToolDrawsItsKind) {
  Start();
  const struct {
    const char* tool;
    FigureKind kind;
  } tools[] = {
      {"LineSpeedButton1", FigureKind::Line},           {"RectSpeedButton1", FigureKind::Rectangle},
      {"RoundRectSpeedButton1", FigureKind::RoundRect}, {"EllipseSpeedButton1", FigureKind::Ellipse},
      {"TriangleSpeedButton1", FigureKind::Triangle},   {"SquareTriangleSpeedButton1", FigureKind::SquareTriangle},
      {"StrelkaSpeedButton1", FigureKind::Strelka},     {"DoubleStrelkaSpeedButton1", FigureKind::DoubleStrelka},
      {"RombSpeedButton1", FigureKind::Romb},           {"TextSpeedButton1", FigureKind::Text},
      {"PolygonSpeedButton1", FigureKind::Curve},
  };
  // The rows start at y=10 and step by 30 px, so the 11 drags cover y=10…330. Each figure spans 20
  // px, so the next press always lands 10 px below the figure just drawn, which is still selected.
  // A press inside it would move it rather than draw.
  int y = 10;
  for (const auto& t : tools) {
    Tool(t.tool);
    Drag(10, y, 60, y + 20);
    ASSERT_FALSE(Figures().empty());
    const stFigure& f = Figures().back();
    EXPECT_EQ(f.Kind(), t.kind) << t.tool;
    EXPECT_EQ(BoxOf(f), (Box{10, y, 60, y + 20})) << t.tool;
    EXPECT_TRUE(ToolDown(t.tool)) << "the tool stays after the release";
    y += 30;
  }
  // Each drag counts once: 11 figures and 11 undo steps.
  ASSERT_EQ(Figures().size(), std::size(tools));
  EXPECT_EQ(form_->Document().UndoList().size(), std::size(tools));
  // Names are numbered in creation order, from Фигура_1 for the first to Фигура_11 for the
  // eleventh.
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("Фигура_1"));
  EXPECT_EQ(Figures().back().Name, QStringLiteral("Фигура_11"));
  // The figure drawn last is the one left selected, at index 10.
  EXPECT_EQ(form_->FindSelected(), static_cast<int>(std::size(tools)) - 1);
  EXPECT_FALSE(Figures()[0].Guid.isEmpty());
  EXPECT_NE(Figures()[0].Guid, Figures()[1].Guid);
  // The painter drew the last one's selection marks where hit-testing reads them.
  EXPECT_EQ(Figures().back().MarkRects[0], (MarkRect{7, y - 30 - 3, 13, y - 30 + 3}));
  // Panel 2 shows the last box's size: 60−10 = 50 wide and 20 high.
  EXPECT_EQ(Status(2), QStringLiteral(" L=50  H=20"));
}

TEST_F(EditingWindowTest, EveryCreationToolIsShown) {
  Start();
  for (const char* name : {"PictureSpeedButton1", "PhotoSpeedButton1", "TableSpeedButton1"})
    EXPECT_FALSE(form_->findChild<QToolButton*>(QString::fromLatin1(name))->isHidden()) << name;
  EXPECT_EQ(form_->findChild<QToolButton*>(QStringLiteral("PictureSpeedButton1"))->toolTip(), QStringLiteral("Картинка"));
  EXPECT_EQ(form_->findChild<QToolButton*>(QStringLiteral("PhotoSpeedButton1"))->toolTip(),
            QStringLiteral("Снимок с Web-камеры"));
  // At start no drawing tool is chosen; the None button is the one pressed.
  EXPECT_TRUE(ToolDown("NoneSpeedButton1"));
  EXPECT_EQ(form_->findChild<QToolButton*>(QStringLiteral("PolygonSpeedButton1"))->toolTip(), QStringLiteral("Кривая"));
  EXPECT_EQ(form_->findChild<QToolButton*>(QStringLiteral("PipetkaSpeedButton1"))->toolTip(),
            QStringLiteral("Выбор цветов"));
}

// A press and release at one point with a creation tool draws nothing, adds no undo step and
// clears the selection.
TEST_F(EditingWindowTest, AClickWithACreationToolCreatesNothing) {
  Start({Rect(200, 200, 300, 300)});
  Select(0);
  Tool("NoneSpeedButton1");
  Tool("RectSpeedButton1");
  Select(0);  // a tool change deselects; the figure is selected again by hand
  // (50,50) lies outside the figure at (200,200)-(300,300), so this press cannot start a move of
  // the selected figure.
  Press(50, 50);
  Release(50, 50);
  EXPECT_EQ(Figures().size(), 1u);
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(form_->FindSelected(), -1);
  EXPECT_EQ(Status(2), QString());
  EXPECT_TRUE(form_->Document().State().Modified);  // the snapshot came and went; the change flag stays
}

// A figure is kept when either side of the drag spans more than one pixel. The first drag spans 1
// px across and 190 px down, so it creates a figure. The second spans 1 px in both directions and
// creates nothing, and it leaves the undo list at one step.
TEST_F(EditingWindowTest, TwoPixelsInOneDirectionAreEnough) {
  Start();
  Tool("RectSpeedButton1");
  Drag(10, 10, 11, 200);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 11, 200}));
  Drag(300, 10, 301, 11);
  EXPECT_EQ(Figures().size(), 1u);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

TEST_F(EditingWindowTest, APressInsideTheSelectedFigureMovesItWhateverTheTool) {
  Start({Rect(10, 10, 100, 50)});
  // With the ellipse tool on and figure 0 selected, a drag starting at (200,200), outside figure
  // 0, draws a new ellipse. The new ellipse becomes the selection (index 1).
  Tool("EllipseSpeedButton1");
  Select(0);
  Drag(200, 200, 250, 260);
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_EQ(Figures()[1].Kind(), FigureKind::Ellipse);
  EXPECT_EQ(form_->FindSelected(), 1);

  Select(0);
  ASSERT_TRUE(ToolDown("EllipseSpeedButton1"));
  // The press at (50,30) is inside the selected rectangle (10,10)-(100,50), so the ellipse tool is
  // ignored. The +10,+10 drag shifts the box to (20,20)-(110,60).
  Drag(50, 30, 60, 40);
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{20, 20, 110, 60}));
  // The release loads the moved figure's panel, its kind's tool included.
  EXPECT_TRUE(ToolDown("RectSpeedButton1"));
}

// Dragging a mark moves only the sides that mark belongs to, and the corners are never reordered.
TEST_F(EditingWindowTest, MarksResizeAndCornersMayCross) {
  Start({Rect(10, 10, 100, 50)});
  Select(0);
  // The top-left mark at (10,10) dragged to (30,15) moves only X0 and Y0.
  Drag(10, 10, 30, 15);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{30, 15, 100, 50}));
  // After the first drag the box is (30,15)-(100,50). The left-middle mark sits at x=30,
  // y=(15+50)/2=32 in integer division. Pulling it to x=150 sets X0 past X1=100.
  Drag(30, 32, 150, 32);  // left-middle mark past the right edge
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{150, 15, 100, 50}));
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
}

// A 1-pixel move still moves the figure by 1 px, but it records no undo step. A 2-pixel move
// records one.
TEST_F(EditingWindowTest, AOnePixelMoveKeepsItsPlaceButNoUndoStep) {
  Start({Rect(10, 10, 100, 50)});
  Select(0);
  Drag(50, 30, 51, 30);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{11, 10, 101, 50}));
  EXPECT_TRUE(form_->Document().UndoList().empty());
  Drag(50, 30, 52, 30);
  // The second drag adds its 2 px to the first drag's 1 px: X0 goes 10→11→13.
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{13, 10, 103, 50}));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

// A curve keeps the press point, every move point and the release point. Here the move and the
// release are both at (4,20), so that point appears twice. The box is the bounding box of the
// points: x from 0 to 10, y from 0 to 20.
TEST_F(EditingWindowTest, ACurveTakesEveryMouseStep) {
  Start();
  Tool("PolygonSpeedButton1");
  Press(0, 0);
  Move(10, 5);
  Move(4, 20);
  Release(4, 20);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(Figures()[0].Points, (std::vector<QPoint>{{0, 0}, {10, 5}, {4, 20}, {4, 20}}));
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{0, 0, 10, 20}));
}

// While Ctrl is held, moves do not reshape the figure being drawn and a release does not finish
// it. The drawing resumes on the next plain move.
TEST_F(EditingWindowTest, CtrlHeldPausesDrawingAndKeepsThePressGoing) {
  Start();
  Tool("RectSpeedButton1");
  Press(10, 10);
  Move(40, 40);
  Move(90, 90, Qt::ControlModifier);
  // The Ctrl move to (90,90) is ignored; the box keeps the last plain move's corner (40,40).
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 40, 40}));
  Release(90, 90, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(Figures()[0].Name.isEmpty());  // not finished yet
  Move(60, 70);
  // The unmodified move to (60,70) carries on the same figure, with no new press.
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 60, 70}));
  Release(60, 70);
  // Only the plain release finishes the figure, and finishing is when it gets its name.
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("Фигура_1"));
  // A Ctrl press starts nothing.
  Press(300, 300, Qt::LeftButton, Qt::ControlModifier);
  // The Ctrl press at (300,300) starts no figure, so this plain release has nothing to finish.
  Release(350, 350);
  EXPECT_EQ(Figures().size(), 1u);
}

// figure 0 is a filled rectangle with its pen and brush colour set to 0x0000FF. Figure 1 is a
// plain rectangle that will take the picked colour.
TEST_F(EditingWindowTest, ThePipetteRecoloursTheSelectedFigureAndHandsOver) {
  stFigure red = Rect(100, 100, 200, 200);
  red.VidFill = 1;
  red.BrushColor = 0x0000FF;
  red.PenColor = 0x0000FF;
  Start({red, Rect(10, 10, 50, 50)});
  Tool("PipetkaSpeedButton1");
  Select(1);
  // (150,150) is inside figure 0. With figure 1 selected, the left button gives figure 1 the pen
  // colour from under the point. The default style gets that colour too, the tool goes back to
  // None, and the change is one undo step.
  Press(150, 150);
  Release(150, 150);
  EXPECT_EQ(Figures()[1].PenColor, 0x0000FFu);
  EXPECT_EQ(form_->Style().PenColor, 0x0000FFu);
  EXPECT_TRUE(ToolDown("NoneSpeedButton1"));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);

  // Without a selected figure only the colour of future figures changes; the right button picks
  // the brush colour.
  Tool("PipetkaSpeedButton1");
  form_->DeselectAll();
  // With no figure selected, the right button picks the brush colour for new figures. The pipette
  // tool stays on and no undo step is added.
  Press(150, 150, Qt::RightButton);
  Release(150, 150, Qt::RightButton);
  EXPECT_EQ(form_->Style().BrushColor, 0x0000FFu);
  EXPECT_TRUE(ToolDown("PipetkaSpeedButton1"));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

TEST_F(EditingWindowTest, StatusBarShowsThePointAndTheSelectedSize) {
  Start({Rect(10, 10, 100, 50)});
  // Panel 1 follows the mouse even when nothing is selected.
  Move(7, 300);
  EXPECT_EQ(Status(1), QStringLiteral(" X=7  Y=300"));
  Select(0);
  Move(8, 8);
  // After selecting (10,10)-(100,50), panel 2 shows 100−10 = 90 wide and 50−10 = 40 high.
  EXPECT_EQ(Status(2), QStringLiteral(" L=90  H=40"));
}

// On the selected box (10,10)-(100,50), the cursor tells what a press would grab. The top-left
// corner gives a diagonal resize, the top-right the other diagonal, and the bottom middle (55,50)
// a vertical resize. The right middle (100,30) gives a horizontal resize, the inside a move, and
// empty canvas the arrow.
TEST_F(EditingWindowTest, HoverCursorShowsWhatAPressWouldGrab) {
  Start({Rect(10, 10, 100, 50)});
  Select(0);
  const struct {
    int x, y;
    Qt::CursorShape shape;
  } cases[] = {{10, 10, Qt::SizeFDiagCursor}, {100, 10, Qt::SizeBDiagCursor}, {55, 50, Qt::SizeVerCursor},
               {100, 30, Qt::SizeHorCursor},  {50, 30, Qt::SizeAllCursor},    {300, 300, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    Move(c.x, c.y);
    EXPECT_EQ(canvas_->cursor().shape(), c.shape) << c.x << "," << c.y;
  }
}

// Both figure 0 and figure 1 contain (75,75). Figure 1 is later in the list, so it is the one on
// top and the one selected. The double click neither moves it nor records a step, and it hands the
// keyboard to PaintBoxFocusEdit1.
TEST_F(EditingWindowTest, DoubleClickSelectsTheTopMostFigureUnderTheMouse) {
  Start({Rect(0, 0, 100, 100), Rect(50, 50, 150, 150), Rect(300, 300, 310, 310)});
  Move(75, 75);
  // The double-click event is built by hand and sent straight to the canvas. The release that
  // follows closes the click sequence the way a real mouse would.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(75, 75), canvas_->mapToGlobal(QPointF(75, 75)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas_, &dbl);
  Release(75, 75);
  EXPECT_EQ(form_->FindSelected(), 1);
  EXPECT_EQ(BoxOf(Figures()[1]), (Box{50, 50, 150, 150}));
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(QApplication::focusWidget(), form_->findChild<QWidget*>(QStringLiteral("PaintBoxFocusEdit1")));
}

TEST_F(EditingWindowTest, UndoAndRedoKeysStepThroughTheDrawing) {
  Start();
  Tool("RectSpeedButton1");
  Drag(10, 10, 60, 60);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_TRUE(Action("UndoAction1")->isEnabled());
  EXPECT_FALSE(Action("RedoAction1")->isEnabled());
  // Ctrl+Z removes the drawn rectangle and moves the step onto the redo side, which swaps which of
  // the two actions is enabled.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Figures().empty());
  EXPECT_FALSE(Action("UndoAction1")->isEnabled());
  EXPECT_TRUE(Action("RedoAction1")->isEnabled());
  // Ctrl+Shift+Z brings the figure back selected, with the tool of its kind pressed again.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 60, 60}));
  EXPECT_TRUE(Figures()[0].Selected);
  EXPECT_TRUE(ToolDown("RectSpeedButton1"));
}

TEST_F(EditingWindowTest, CtrlYRedoesToo) {
  Start();
  Tool("RectSpeedButton1");
  Drag(10, 10, 60, 60);
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(Figures().empty());
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Figures().size(), 1u);
}

// The double click's own point picks the figure, even when no move came before it (a wheel
// scroll moved the canvas under a still mouse).
TEST_F(EditingWindowTest, ADoubleClickPicksAtItsOwnPoint) {
  // The move leaves the mouse over figure 0 at (50,50), but the double click at (350,350) selects
  // figure 1. The pick uses the event's own point, not the last move.
  Start({Rect(0, 0, 100, 100), Rect(300, 300, 400, 400)});
  Move(50, 50);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(350, 350), canvas_->mapToGlobal(QPointF(350, 350)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas_, &dbl);
  Release(350, 350);
  EXPECT_EQ(form_->FindSelected(), 1);
}

TEST_F(EditingWindowTest, UndoRestoresFormulaRowsBackgroundAndSize) {
  Start({Rect(10, 10, 100, 50)});
  SchemeDocument& doc = form_->Document();
  // The first change sets two formula rows. PushUndo then records the scheme as it is at that
  // moment.
  doc.Change(SchemeChange::Rows,
             [](stScena&, FormulaGrid& rows) { rows = {{"Пол", "2*3", "6.0"}, {"Стены", "Пол+1", "7.0"}}; });
  form_->PushUndo();
  // The second change, made after the snapshot, replaces the rows, the image width and the
  // background. Undo must bring back all of these from the snapshot.
  doc.Change(SchemeChanges(SchemeChange::Rows) | SchemeChange::Figures, [](stScena& scene, FormulaGrid& rows) {
    rows = {{"Другое", "1", "1.0"}};
    scene.ImageWidth = 300;
    scene.BackgroundColor = 0x00FF00;
  });
  form_->UndoSpeedButton1Click();
  EXPECT_EQ(form_->FormulaRowsFromGrid(), (FormulaGrid{{"Пол", "2*3", "6.0"}, {"Стены", "Пол+1", "7.0"}}));
  // 640 wide with a white background are the values from before the second change. Undo brings
  // them back in the scene and in the editor state, and the bitmap is resized to 640 as well.
  EXPECT_EQ(form_->Document().Scene().ImageWidth, 640);
  EXPECT_EQ(form_->Document().State().ImageWidth, 640);
  EXPECT_EQ(form_->SceneBitmap.width(), 640);
  EXPECT_EQ(form_->Document().Scene().BackgroundColor, 0xFFFFFFu);
  // Redo reapplies the second change: one row, and 300 px in both the state and the bitmap.
  form_->RedoSpeedButton1Click();
  EXPECT_EQ(form_->FormulaRowsFromGrid(), (FormulaGrid{{"Другое", "1", "1.0"}}));
  EXPECT_EQ(form_->Document().State().ImageWidth, 300);
  EXPECT_EQ(form_->SceneBitmap.width(), 300);
}

TEST_F(EditingWindowTest, RedoMakesTheSchemeAskToBeSaved) {
  Start();
  Tool("RectSpeedButton1");
  Drag(10, 10, 60, 60);
  // The sequence draw, undo, redo, undo ends with an empty undo list, but the redo has marked the
  // scheme changed.
  form_->UndoSpeedButton1Click();
  form_->RedoSpeedButton1Click();
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(form_->Document().UndoList().empty());
  // Cancel on the save question keeps the window open, so close() returns false and the question
  // is shown once.
  prompter_.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(form_->close());
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
}

// Each paste lands 20 px right and down from the copied figure: (10,10)-(50,40) becomes
// (30,30)-(70,60). The second paste lands in the same place, not offset from the first. Each copy
// gets the next name and its own Guid, the last paste is selected, and only the pastes count as
// undo steps.
TEST_F(EditingWindowTest, CopyAndPasteTwiceGiveTwoNamedCopiesAtOnePlace) {
  Start({Rect(10, 10, 50, 40)});
  Select(0);
  // Paste stays disabled until something has been copied.
  EXPECT_FALSE(Action("PasteFigureAction1")->isEnabled());
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Action("PasteFigureAction1")->isEnabled());
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Figures().size(), 3u);
  EXPECT_EQ(BoxOf(Figures()[1]), (Box{30, 30, 70, 60}));
  EXPECT_EQ(BoxOf(Figures()[2]), (Box{30, 30, 70, 60}));
  EXPECT_EQ(Figures()[1].Name, QStringLiteral("Фигура_2"));
  EXPECT_EQ(Figures()[2].Name, QStringLiteral("Фигура_3"));
  EXPECT_NE(Figures()[1].Guid, Figures()[0].Guid);
  EXPECT_NE(Figures()[2].Guid, Figures()[1].Guid);
  EXPECT_EQ(form_->FindSelected(), 2);
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
}

TEST_F(EditingWindowTest, CutThenPasteBringsACopyBackUnderANewName) {
  Start({Rect(10, 10, 50, 40)});
  Select(0);
  // Cut removes the figure as one undo step and keeps it for pasting.
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(Figures().empty());
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{30, 30, 70, 60}));
  // The pasted copy gets Фигура_2: the number taken by the cut figure is not reused.
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("Фигура_2"));
}

TEST_F(EditingWindowTest, SelectAllThenDeleteRemovesOnlyTheFirstFigure) {
  Start({Rect(10, 10, 20, 20, "A"), Rect(30, 30, 40, 40, "B"), Rect(50, 50, 60, 60, "C")});
  // Ctrl+A selects all three. FindSelected reports the first selected index, 0.
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form_->FindSelected(), 0);
  // Ctrl+Del removes only the first selected figure, A. B moves to index 0 and is still selected.
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_EQ(Figures()[0].Guid, QStringLiteral("B"));
  EXPECT_EQ(Figures()[1].Guid, QStringLiteral("C"));
  EXPECT_EQ(form_->FindSelected(), 0);  // the others stay selected
}

TEST_F(EditingWindowTest, DeletingAParentUnbindsItsChildrenUntilUndo) {
  Start({Rect(0, 0, 200, 200, "P"), Rect(10, 10, 20, 20, "A"), Rect(30, 30, 40, 40, "B")});
  for (int child : {1, 2}) {
    Select(0);
    // The mouse is placed 2 px inside the child's top-left corner before F2. F2 binds the figure
    // under the mouse to the selected parent.
    Move(Figures()[static_cast<std::size_t>(child)].X0 + 2, Figures()[static_cast<std::size_t>(child)].Y0 + 2);
    Key(Qt::Key_F2);
  }
  ASSERT_EQ(Figures()[1].GuidParent, QStringLiteral("P"));
  ASSERT_EQ(Figures()[2].GuidParent, QStringLiteral("P"));
  Select(0);
  // Deleting the parent clears GuidParent on both of its children. Undo brings the parent back and
  // binds both children again.
  form_->DeleteFigureItem1Click();
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_TRUE(Figures()[0].GuidParent.isEmpty());
  EXPECT_TRUE(Figures()[1].GuidParent.isEmpty());
  form_->UndoSpeedButton1Click();
  ASSERT_EQ(Figures().size(), 3u);
  EXPECT_EQ(Figures()[1].GuidParent, QStringLiteral("P"));
  EXPECT_EQ(Figures()[2].GuidParent, QStringLiteral("P"));
}

TEST_F(EditingWindowTest, BindWithTheMouseOverTheChild) {
  Start({Rect(100, 100, 300, 200, "P"), Rect(400, 120, 420, 140, "C")});
  Select(0);
  // The point (410,130) is inside the child C, which enables the bind action.
  Move(410, 130);
  EXPECT_TRUE(Action("PrivAction1")->isEnabled());
  Key(Qt::Key_F2);
  EXPECT_EQ(Figures()[1].GuidParent, QStringLiteral("P"));
  // The offsets are the child's corner minus the parent's: 400−100 = 300 and 120−100 = 20.
  EXPECT_EQ(Figures()[1].DeltaXParent, 300);
  EXPECT_EQ(Figures()[1].DeltaYParent, 20);
  EXPECT_EQ(form_->FindSelected(), 0);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  // Dragging the parent takes the child along.
  Drag(200, 150, 210, 155);
  EXPECT_EQ(BoxOf(Figures()[1]), (Box{410, 125, 430, 145}));
  // The undo of the drag, then of the binding, which selects the child.
  form_->UndoSpeedButton1Click();
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures()[1].GuidParent.isEmpty());
  EXPECT_EQ(form_->FindSelected(), 1);
  // Unbind: Ctrl+F2 on the selected child.
  form_->RedoSpeedButton1Click();
  Select(1);
  EXPECT_TRUE(Action("CancelPrivAction1")->isEnabled());
  Key(Qt::Key_F2, Qt::ControlModifier);
  EXPECT_TRUE(Figures()[1].GuidParent.isEmpty());
  EXPECT_FALSE(Action("CancelPrivAction1")->isEnabled());
}

TEST_F(EditingWindowTest, BindOverEmptyCanvasOrTheParentBindsNothing) {
  Start({Rect(100, 100, 300, 200, "P"), Rect(400, 120, 420, 140, "C")});
  Select(0);
  // F2 over empty canvas binds nothing and records nothing, and it also clears the selection.
  Move(10, 400);
  Key(Qt::Key_F2);
  EXPECT_TRUE(Figures()[1].GuidParent.isEmpty());
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(form_->FindSelected(), -1);
  Select(0);
  // F2 with the mouse over the selected parent itself binds nothing, and the parent stays
  // selected.
  Move(150, 150);
  Key(Qt::Key_F2);
  EXPECT_TRUE(Figures()[0].GuidParent.isEmpty());
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(form_->FindSelected(), 0);
}

TEST_F(EditingWindowTest, BringToFrontOnlyRecordsARealChange) {
  Start({Rect(10, 10, 20, 20, "A"), Rect(30, 30, 40, 40, "B")});
  Select(1);
  // B is already last in the list, which is the top, so bringing it to front records no step.
  form_->SetTopPositionSpeedButton1Click();
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(Figures()[1].Guid, QStringLiteral("B"));
  Select(0);
  // Triggering the menu action on A moves it behind B in the list as one step, and A stays
  // selected.
  Action("SetTopPositionItem1")->trigger();
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_EQ(Figures()[1].Guid, QStringLiteral("A"));
  EXPECT_TRUE(Figures()[1].Selected);
}

TEST_F(EditingWindowTest, BringToFrontUnderAFigureWithTheSameBoxIsAStepToo) {
  // Both figures have the same box, but the reorder still counts as a step and marks the scheme
  // changed.
  Start({Rect(10, 10, 20, 20, "A"), Rect(10, 10, 20, 20, "B")});
  Select(0);
  form_->SetTopPositionSpeedButton1Click();
  EXPECT_EQ(Figures()[1].Guid, QStringLiteral("A"));
  ASSERT_EQ(form_->Document().UndoList().size(), 1u);
  // Closing asks, since the order on the disk is another.
  EXPECT_TRUE(form_->Document().HasChanges());
  form_->UndoSpeedButton1Click();
  EXPECT_EQ(Figures()[1].Guid, QStringLiteral("B"));
}

TEST_F(EditingWindowTest, UndoAndRedoFollowTheHistoriesAfterASave) {
  Start({Rect(10, 10, 20, 20, "A"), Rect(30, 30, 40, 40, "B")});
  Select(0);
  // Deleting and then undoing leaves a history on at least one side. Saving then clears both sides
  // and disables both actions.
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Action("UndoAction1")->isEnabled() || Action("RedoAction1")->isEnabled());
  form_->SaveShemaItem1Click();
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_TRUE(form_->Document().RedoList().empty());
  EXPECT_FALSE(Action("UndoAction1")->isEnabled());
  EXPECT_FALSE(Action("RedoAction1")->isEnabled());
}

TEST_F(EditingWindowTest, FigureListSelectsTheChosenFigure) {
  Start({Rect(10, 10, 20, 20), Rect(30, 30, 40, 40)});
  auto* list = form_->findChild<QComboBox*>(QStringLiteral("FigureComboBox1"));
  // Setting the index in code is followed by a direct call to the change handler. The handler
  // selects the figure at that index without recording a step.
  list->setCurrentIndex(1);
  form_->FigureComboBox1Change();
  EXPECT_EQ(form_->FindSelected(), 1);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

// The list shows the selected figure however it came to be selected, nothing when none is.
TEST_F(EditingWindowTest, FigureListShowsTheSelectedFigure) {
  Start({Rect(10, 10, 20, 20), Rect(30, 30, 40, 40), Rect(60, 60, 90, 90)});
  auto* list = form_->findChild<QComboBox*>(QStringLiteral("FigureComboBox1"));
  EXPECT_EQ(list->currentIndex(), -1);
  // (75,75) lies only inside figure 2, (60,60)-(90,90), so the list shows figure 2 and its name.
  DoubleClick(75, 75);
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_EQ(list->currentText(), Figures()[2].Name);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Figures().size(), 4u);
  EXPECT_EQ(list->currentIndex(), 3);
  // After the undo, the list follows whatever selection the undo left.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(list->currentIndex(), form_->FindSelected());
  // Clicking empty canvas clears the selection, and the list index drops to -1 with it.
  Click(300, 300);  // empty canvas
  EXPECT_EQ(form_->FindSelected(), -1);
  EXPECT_EQ(list->currentIndex(), -1);
  list->setCurrentIndex(1);
  form_->FigureComboBox1Change();
  EXPECT_EQ(list->currentIndex(), 1);
}

// With the canvas holding the keyboard and nothing typed in place, Delete removes the selected
// figure and the arrows move it (Shift: 10 pixels), a step per press; a held key's repeats join
// its first press's step.
TEST_F(EditingWindowTest, DeleteAndArrowKeysActOnTheSelectedFigure) {
  Start({Rect(10, 10, 100, 50), Rect(200, 200, 220, 220)});
  // The double click selects figure 0 without starting in-place text editing. Keys reach the
  // figure only when no text is being edited.
  DoubleClick(50, 30);
  ASSERT_EQ(form_->FindSelected(), 0);
  ASSERT_FALSE(form_->TextEditingActive());
  const std::size_t undo = form_->Document().UndoList().size();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // Right moves the figure 1 px and Shift+Down moves it 10 px, each as its own undo step:
  // (10,10,100,50) becomes (11,20,101,60).
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{11, 20, 101, 60}));
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 2);
  QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < 5; ++i) {
    // The last argument, true, marks each Left press as an auto-repeat. Each press is sent to the
    // focused widget, and the five presses move the figure 5 px: 11 becomes 6.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focus, &repeat);
  }
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{6, 20, 96, 60}));
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 2);  // the repeats joined the Shift+Down step
  // The first undo takes back Shift+Down together with the joined repeats, leaving only the Right
  // step: (11,10,101,50).
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{11, 10, 101, 50}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 100, 50}));

  // An edit with the keyboard keeps its keys.
  auto* name = form_->findChild<QLineEdit*>(QStringLiteral("NameFiguraEdit1"));
  ASSERT_NE(name, nullptr);
  // With the name edit holding focus, Delete and Left act on its text; the figure count and the
  // box are unchanged.
  name->setFocus();
  Key(Qt::Key_Delete);
  Key(Qt::Key_Left);
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{10, 10, 100, 50}));

  Click(400, 400);
  DoubleClick(50, 30);  // selects again (a second double click would type into the rectangle)
  ASSERT_FALSE(form_->TextEditingActive());
  // Delete removes selected figure 0, leaving (200,200)-(220,220). Ctrl+Z restores it.
  Key(Qt::Key_Delete);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(BoxOf(Figures()[0]), (Box{200, 200, 220, 220}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Figures().size(), 2u);
  // With nothing selected the keys do nothing.
  Click(400, 400);
  Key(Qt::Key_Delete);
  Key(Qt::Key_Up);
  EXPECT_EQ(Figures().size(), 2u);
}

// Opening another scheme leaves nothing of the last one's figures in the panels.
TEST_F(EditingWindowTest, PanelsAreEmptiedWhenAnotherSchemeIsOpened) {
  // The scheme file written here is picked from the scheme list. Afterwards the status panels, the
  // magnifier and the name edit must all be empty.
  WriteScheme(QStringLiteral("Яма.kvn"), {Rect(300, 300, 320, 320)});
  Start({Rect(10, 10, 100, 50)});
  DoubleClick(50, 30);
  Move(60, 40);
  ASSERT_FALSE(Status(1).isEmpty());
  ASSERT_FALSE(Status(2).isEmpty());
  auto* lupa = form_->findChild<MagnifierWidget*>(QStringLiteral("LupaPaintBox1"));
  ASSERT_TRUE(lupa->Shown());
  auto* name = form_->findChild<QLineEdit*>(QStringLiteral("NameFiguraEdit1"));
  ASSERT_FALSE(name->text().isEmpty());
  const int other = form_->ShemaList()->findText(QStringLiteral("Яма"));
  ASSERT_GE(other, 0);
  form_->ShemaComboBox1Select(other);
  // The state now names the file in the test folder, which shows the switch really happened before
  // the panels are checked.
  ASSERT_EQ(form_->Document().State().ShemaFile, folder_ + QStringLiteral("Яма.kvn"));
  EXPECT_TRUE(Status(1).isEmpty());
  EXPECT_TRUE(Status(2).isEmpty());
  EXPECT_FALSE(lupa->Shown());
  EXPECT_TRUE(name->text().isEmpty());
}

// Each user action repaints the scene once, however many changes it makes.
TEST_F(EditingWindowTest, OneRepaintPerUserAction) {
  Start({Rect(10, 10, 100, 50), Rect(200, 200, 260, 240)});
  // Counts how many times the window redraws during the action, using the window's redraw counter
  // before and after.
  const auto repaintsOf = [&](const std::function<void()>& action) {
    const int before = form_->RedrawCount();
    action();
    return form_->RedrawCount() - before;
  };
  EXPECT_EQ(repaintsOf([&] { DoubleClick(50, 30); }), 1) << "double click";
  // Copy changes nothing on the scene, so it must not repaint.
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_C, Qt::ControlModifier); }), 0) << "copy";
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_V, Qt::ControlModifier); }), 1) << "paste";
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_Z, Qt::ControlModifier); }), 1) << "undo";
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_Y, Qt::ControlModifier); }), 1) << "redo";
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_Right); }), 1) << "arrow";
  EXPECT_EQ(repaintsOf([&] {
              prompter_.QueueColor(0x00FF00);
              Child<QToolButton>("BrushColorSpeedButton1")->click();
            }),
            1)
      << "brush colour";
  EXPECT_EQ(repaintsOf([&] { Key(Qt::Key_Delete); }), 1) << "delete";
  // Figure 1 is selected again and the None tool is chosen, so the clicks below select and
  // deselect and do not draw.
  DoubleClick(230, 220);
  Tool("NoneSpeedButton1");
  EXPECT_EQ(repaintsOf([&] { Click(400, 400); }), 1) << "click on empty canvas";
  // With nothing left selected, a click on empty canvas changes nothing and must not repaint.
  EXPECT_EQ(repaintsOf([&] { Click(400, 400); }), 0) << "click with nothing selected";
}

// Twelve overlapping named walls in three rows, every other one with dimension lines, each with a
// text.
std::vector<stFigure> OverlappingWalls() {
  // The x step of 45 is half the width of 90, so each wall overlaps its neighbour by 45 px. The
  // three rows are 40 px apart and each wall is 70 px tall, so the rows overlap by 30 px. For
  // example, k=0 gives (20,30)-(110,100) and k=1 gives (65,70)-(155,140).
  std::vector<stFigure> figures;
  for (int k = 0; k < 12; ++k) {
    stFigure f = Rect(20 + k * 45, 30 + (k % 3) * 40, 110 + k * 45, 100 + (k % 3) * 40);
    f.ShowStrelki = k % 2 == 0;
    f.Text = QStringLiteral("Стена %1").arg(k);
    f.Guid = QStringLiteral("g%1").arg(k);
    f.Name = QStringLiteral("Стена_%1").arg(k);
    figures.push_back(f);
  }
  return figures;
}

TEST_F(EditingWindowTest, ADragRepaintsItsAreaAsAFullRepaintWould) {
  // Overlapping figures with dimension lines and texts, a child bound to the dragged one, a
  // figure drawn over both: after every step the image is what a full repaint gives.
  const std::vector<stFigure> figures = OverlappingWalls();
  Start(figures);
  // Per the check at the end, figure 9 is bound to figure 4 and must follow it.
  EditFigures([](std::vector<stFigure>& f) { BindFigure(f, 4, 9); });
  // Figure 4 is (200,70)-(290,140) and contains (230,100). Figure 3, (155,30)-(245,100), also
  // reaches that point, but figure 4 comes later in the list.
  DoubleClick(230, 100);
  ASSERT_EQ(form_->Document().FindSelected(), 4);
  Press(230, 100);
  for (int step = 1; step <= 12; ++step) {
    // Each step moves 7 px right, and (step % 4)·9 − 10 cycles the y offset through −1, 8, 17 and
    // −10. The drag therefore crosses both neighbouring rows.
    Move(230 + step * 7, 100 + (step % 4) * 9 - 10);
    // ASSERT stops at the first step whose image differs, and the failure message names that step.
    ASSERT_EQ(form_->SceneBitmap, WholeRepaint()) << "step " << step;
  }
  Release(230 + 12 * 7, 100);
  EXPECT_EQ(form_->SceneBitmap, WholeRepaint()) << "after the release";
  EXPECT_NE(Figures()[9].X0, figures[9].X0) << "the bound child followed";
}

// Drawing, pasting, deleting, undo and redo add and remove figures, and are painted by area: the
// image and the figure list after each are what a full repaint and a full refill give.
TEST_F(EditingWindowTest, DrawingPastingAndDeletingPaintAsAFullRepaintWould) {
  Start(OverlappingWalls());
  EditFigures([](std::vector<stFigure>& f) { BindFigure(f, 4, 9); });
  auto* list = Child<QComboBox>("FigureComboBox1");
  // Reads the names in the figure list in the order shown, to compare with a fresh fill from the
  // scene.
  const auto listed = [&] {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
    return names;
  };
  const auto check = [&](const char* what) {
    // Runs any events the window has posted first, so the image and the list are complete before
    // they are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->SceneBitmap, WholeRepaint()) << what;
    EXPECT_EQ(listed(), FigureNames(form_->Document().Scene())) << what;
  };

  AddRemoveUndoRedo(1, check);
  EXPECT_FALSE(Figures()[9].GuidParent.isEmpty()) << "the undone deletion bound the child again";
}

TEST_F(EditingWindowTest, ALargeSchemePaintsWhatItShowsFirstThenTheRestAndItsList) {
  std::vector<stFigure> figures;
  // Lays out kPartFirstFigures + 500 walls by steps of 37 and 53, wrapped into a 1200×950 area.
  // The check on item 4999 needs the total to be at least 5000.
  for (int k = 0; k < static_cast<int>(kPartFirstFigures) + 500; ++k) {
    stFigure f = Rect(10 + (k * 37) % 1200, 10 + (k * 53) % 950, 60 + (k * 37) % 1200, 50 + (k * 53) % 950);
    f.ShowStrelki = k % 3 == 0;
    f.Name = QStringLiteral("Стена_%1").arg(k + 1);
    figures.push_back(f);
  }
  WriteScheme(QStringLiteral("Схема.kvn"), figures, {});
  env_.arguments = {folder_ + QLatin1Char('?')};
  // The window is built by hand rather than through Start, so the list can be checked before the
  // window is first shown.
  form_ = std::make_unique<TKorvanForm1>(env_);
  form_->FormCreate();
  auto* list = Child<QComboBox>("FigureComboBox1");
  // Before the window is shown, the figure list is still empty.
  EXPECT_EQ(list->count(), 0) << "the list waits for the first frame";
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // Once the first frame is out, the rest follows: the whole image and the whole list.
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->count() == static_cast<int>(figures.size()); }, 5000));
  EXPECT_EQ(list->itemText(4999), QStringLiteral("Стена_5000"));
  // The same whole-scene comparison as WholeRepaint, done on the bitmap once everything has been
  // painted.
  QImage whole = form_->SceneBitmap.copy();
  stScena scene = form_->Document().Scene();
  EditorState state = form_->Document().State();
  ScenePainter().RedrawScene(whole, scene, state, form_->PaintState);
  EXPECT_EQ(form_->SceneBitmap, whole);
}

TEST_F(EditingWindowTest, EscapeClosesTheWindowThroughItsCloseQuestion) {
  Start({Rect(10, 10, 20, 20)});
  Select(0);
  // The deletion leaves unsaved changes, so closing will ask the save question.
  form_->DeleteFigureItem1Click();
  prompter_.QueueAnswer(Answer::Cancel);
  form_->FormulaTableWidget()->setFocus();
  // Escape is pressed in the formula table. It closes the window after delivery, so the close and
  // its question run in processEvents.
  Key(Qt::Key_Escape);
  QCoreApplication::processEvents();  // the window closes once the key has been delivered
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
  EXPECT_TRUE(form_->isVisible());
  // No closes the window without saving.
  prompter_.QueueAnswer(Answer::No);
  Key(Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(EditingWindowTest, MenusAndRibbonCarryTheEditingCommands) {
  Start();
  QMenu* edit = nullptr;
  QStringList menus;
  // Collects the menu bar's titles in order and finds the Правка menu.
  for (QAction* a : form_->menuBar()->actions()) {
    menus << a->text();
    if (a->text() == QStringLiteral("Правка")) edit = a->menu();
  }
  ASSERT_NE(edit, nullptr);
  // The Схема menu must come before the Правка menu.
  EXPECT_LT(menus.indexOf(QStringLiteral("Схема")), menus.indexOf(QStringLiteral("Правка")));
  QStringList items;
  for (QAction* a : edit->actions())
    if (!a->isSeparator()) items << a->text() + QLatin1Char('|') + a->shortcut().toString();
  EXPECT_EQ(items, (QStringList{"Отменить|Ctrl+Z", "Вернуть|Ctrl+Shift+Z", "Копировать|Ctrl+C", "Вставить|Ctrl+V",
                                "Вырезать|Ctrl+X", "Удалить|Ctrl+Del", "Очистить схему|",
                                "Поместить поверх всех|"}));

  QStringList popup;
  for (QAction* a : form_->PopupMenu1->actions())
    if (!a->isSeparator()) popup << a->text() + QLatin1Char('|') + a->shortcut().toString();
  EXPECT_EQ(popup, (QStringList{"Копировать|Ctrl+C", "Вставить|Ctrl+V", "Вырезать|Ctrl+X", "Удалить|Ctrl+Del",
                                "Привязать|F2", "Отвязать|Ctrl+F2", "Картинка|", "Свойства...|", "Таблица|"}));

  auto* ribbon = form_->findChild<QTabWidget*>(QStringLiteral("bsRibbon1"));
  EXPECT_EQ(ribbon->tabText(1), QStringLiteral("Правка"));
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"UndoSpeedButton1", "Отменить"},        {"RedoSpeedButton1", "Вернуть"},
                 {"CopyFigureSpeedButton1", "Копировать"}, {"PasteFigureSpeedButton1", "Вставить"},
                 {"CutFigureSpeedButton1", "Вырезать"},    {"DeleteFigureSpeedButton1", "Удалить"},
                 {"SetTopPositionSpeedButton1", "Поверх всех"}};
  // Every ribbon button must exist under its object name and carry its caption.
  for (const auto& b : buttons) {
    auto* button = form_->findChild<QToolButton*>(QString::fromLatin1(b.name));
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
  }
  // Nothing selected, nothing copied, no history: only the never-disabled keys are on.
  for (const char* name : {"UndoAction1", "RedoAction1", "CopyFigureAction1", "PasteFigureAction1",
                           "CutFigureAction1", "DeleteFigureAction1", "PrivAction1", "CancelPrivAction1",
                           "SetTopPositionItem1"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

}  // namespace
}  // namespace korvan
