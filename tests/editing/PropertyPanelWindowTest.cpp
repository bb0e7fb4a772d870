// The property panel, "Свойства...", the command states and typing on the canvas, driven in the
// real window offscreen.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "editing/EditingFixtures.h"
#include "model/ColorRef.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using test::Fig;
using test::Rect;

class PropertyPanelWindowTest : public test::WindowTest {
 protected:
  PropertyPanelWindowTest() { nameUnnamedFigures_ = true; }
};

TEST_F(PropertyPanelWindowTest, PanelGroupsAndTheirControls) {
  Start();
  QStringList groups;
  for (QGroupBox* g : Child<QWidget>("ToolsPanel1")->findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_EQ(groups, (QStringList{QStringLiteral("Карандаш"), QStringLiteral("Кисть"), QStringLiteral("Фигура"),
                                 QStringLiteral("Текст")}));
  EXPECT_EQ(Child<QToolButton>("PenColorSpeedButton1")->toolTip(), QStringLiteral("Выбор цвета"));
  EXPECT_EQ(Child<QToolButton>("BrushColorSpeedButton1")->toolTip(), QStringLiteral("Выбор цвета"));
  auto* width = Child<QSpinBox>("PenWidthUpDown1");
  EXPECT_EQ(width->minimum(), 1);
  EXPECT_EQ(width->maximum(), 100);
  EXPECT_EQ(width->value(), 1);
  EXPECT_EQ(Child<QComboBox>("PenStyleComboBox1")->count(), 3);
  EXPECT_EQ(Child<QComboBox>("BrushStyleComboBox1")->count(), 7);
  EXPECT_EQ(Child<QComboBox>("FigureStyleComboBox1")->count(), 2);
  for (const char* name : {"PenStyleComboBox1", "BrushStyleComboBox1", "FigureStyleComboBox1"})
    EXPECT_EQ(Child<QComboBox>(name)->currentIndex(), 0) << name;
  EXPECT_EQ(Child<QToolButton>("TextLeftSpeedButton1")->toolTip(), QStringLiteral("Текст по левому краю"));
  EXPECT_EQ(Child<QToolButton>("TextCenterSpeedButton1")->toolTip(), QStringLiteral("Текст по центру"));
  EXPECT_EQ(Child<QToolButton>("TextRightSpeedButton1")->toolTip(), QStringLiteral("Текст по правому краю"));
  EXPECT_EQ(Child<QToolButton>("FontSpeedButton1")->text(), QStringLiteral("Шрифт >>"));
  EXPECT_EQ(Child<QToolButton>("ShowStrelkiCheckBox1")->text(), QStringLiteral("  Стрелки"));
  EXPECT_EQ(Child<QAction>("PropertiesItem1")->text(), QStringLiteral("Свойства..."));
  EXPECT_TRUE(form_->PopupMenu1->actions().contains(Child<QAction>("PropertiesItem1")));
  // The colour panels show the colours of new figures.
  EXPECT_EQ(Child<QFrame>("PenColorPanel1")->palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(Child<QFrame>("BrushColorPanel1")->palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST_F(PropertyPanelWindowTest, PenColourWithoutASelectionOnlyChangesNewFigures) {
  Start({Rect(300, 300, 400, 400)});
  prompter_.QueueColor(0x0000FF);
  Child<QToolButton>("PenColorSpeedButton1")->click();
  // The dialog opens with the panel's colour.
  ASSERT_FALSE(prompter_.shown.isEmpty());
  EXPECT_EQ(prompter_.shown.last().kind, test::ScriptedPrompter::Shown::Color);
  EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("0"));
  EXPECT_EQ(Child<QFrame>("PenColorPanel1")->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(Figures()[0].PenColor, 0u);
  EXPECT_TRUE(form_->Document().UndoList().empty());
  Tool("RectSpeedButton1");
  Drag(10, 10, 60, 60);
  ASSERT_EQ(Figures().size(), 2u);
  EXPECT_EQ(Figures()[1].PenColor, 0x0000FFu);
}

TEST_F(PropertyPanelWindowTest, ColoursOfTheSelectedFigureWithOneUndoStepEach) {
  Start({Rect(10, 10, 100, 100)});
  SelectWithProperties(0);
  prompter_.QueueColor(0x00FF00);
  Child<QToolButton>("BrushColorSpeedButton1")->click();
  EXPECT_EQ(Figures()[0].BrushColor, 0x00FF00u);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  // A cancelled dialog changes nothing.
  prompter_.QueueColor(std::nullopt);
  Child<QToolButton>("PenColorSpeedButton1")->click();
  EXPECT_EQ(Figures()[0].PenColor, 0u);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  prompter_.QueueColor(0x123456);
  Child<QToolButton>("PenColorSpeedButton1")->click();
  EXPECT_EQ(Figures()[0].PenColor, 0x123456u);
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
  EXPECT_TRUE(Child<QAction>("UndoAction1")->isEnabled());
}

TEST_F(PropertyPanelWindowTest, BrushStyleItemThreeStoresBackDiagonalWithOneUndoStep) {
  stFigure clear = Rect(200, 200, 300, 300);
  clear.BrushStyle = 1;
  Start({Rect(10, 10, 100, 100), clear});
  SelectWithProperties(0);
  Child<QComboBox>("BrushStyleComboBox1")->setCurrentIndex(3);
  EXPECT_EQ(Figures()[0].BrushStyle, 5);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  // The clear brush shows as item 0, and loading it is no change.
  SelectWithProperties(1);
  EXPECT_EQ(Child<QComboBox>("BrushStyleComboBox1")->currentIndex(), 0);
  EXPECT_EQ(Figures()[1].BrushStyle, 1);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

TEST_F(PropertyPanelWindowTest, PenStyleAndWidthOfTheSelectedFigure) {
  Start({Rect(10, 10, 100, 100)});
  SelectWithProperties(0);
  Child<QComboBox>("PenStyleComboBox1")->setCurrentIndex(2);
  EXPECT_EQ(Figures()[0].PenStyle, 1);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  Child<QSpinBox>("PenWidthUpDown1")->setValue(4);
  EXPECT_EQ(Figures()[0].PenWidth, 4);
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
}

TEST_F(PropertyPanelWindowTest, PenWidthTwoDisablesThePenStyleAtTheNextRefresh) {
  Start();
  auto* combo = Child<QComboBox>("PenStyleComboBox1");
  auto* label = Child<QLabel>("PenStyleLabel1");
  EXPECT_TRUE(combo->isEnabled());
  Child<QSpinBox>("PenWidthUpDown1")->setValue(2);
  form_->UpdateCommandStates();
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(label->isEnabled());
  Child<QSpinBox>("PenWidthUpDown1")->setValue(1);
  form_->UpdateCommandStates();
  EXPECT_TRUE(combo->isEnabled());
  // New figures take the panel's width and styles.
  Child<QSpinBox>("PenWidthUpDown1")->setValue(3);
  Child<QComboBox>("BrushStyleComboBox1")->setCurrentIndex(5);
  Tool("EllipseSpeedButton1");
  Drag(10, 10, 60, 60);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(Figures()[0].PenWidth, 3);
  EXPECT_EQ(Figures()[0].BrushStyle, 2);
}

TEST_F(PropertyPanelWindowTest, TheCanvasMenuOffersPropertiesForFiguresWithDimensionLines) {
  Start({Fig(FigureKind::Line, 10, 10, 100, 10), Fig(FigureKind::Ellipse, 10, 50, 100, 100)});
  auto* properties = Child<QAction>("PropertiesItem1");
  EXPECT_TRUE(properties->isVisible());
  EXPECT_FALSE(properties->isEnabled());
  SelectWithProperties(0);
  emit form_->PopupMenu1->aboutToShow();
  EXPECT_FALSE(properties->isVisible());
  SelectWithProperties(1);
  emit form_->PopupMenu1->aboutToShow();
  EXPECT_TRUE(properties->isVisible());
  EXPECT_TRUE(properties->isEnabled());
  EXPECT_TRUE(Child<QToolButton>("ShowStrelkiCheckBox1")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("FontSpeedButton1")->isEnabled());
}

TEST_F(PropertyPanelWindowTest, PropertiesDialogSetsTheDimensionLinesWithOneUndoStep) {
  stFigure f = Fig(FigureKind::Ellipse, 10, 50, 100, 100);
  f.VidStrelkaLineLengthVer = 1;
  f.StrelkaLineLengthVer = 30;
  Start({f});
  SelectWithProperties(0);
  prompter_.QueueArrowLines(std::nullopt);
  Child<QAction>("PropertiesItem1")->trigger();
  EXPECT_EQ(prompter_.arrowLinesShown, (QList<ArrowLineSettings>{{false, 0, true, 30}}));
  EXPECT_TRUE(form_->Document().UndoList().empty());
  prompter_.QueueArrowLines(ArrowLineSettings{true, 0, false, 12});
  Child<QAction>("PropertiesItem1")->trigger();
  EXPECT_EQ(Figures()[0].VidStrelkaLineLengthHor, 1);
  EXPECT_EQ(Figures()[0].StrelkaLineLengthHor, 0);
  EXPECT_EQ(Figures()[0].VidStrelkaLineLengthVer, 0);
  EXPECT_EQ(Figures()[0].StrelkaLineLengthVer, 12);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

TEST_F(PropertyPanelWindowTest, LoadingAFigureSetsThePanelAndChangesNothing) {
  stFigure e = Fig(FigureKind::Ellipse, 10, 10, 200, 200);
  e.VidFill = 1;
  e.PenColor = 0x0000FF;
  e.BrushColor = 0x00FF00;
  e.PenWidth = 5;
  e.PenStyle = 2;
  e.BrushStyle = 7;
  e.ShowStrelki = false;
  e.TextPosition = 2;
  Start({e});
  const stFigure before = Figures()[0];
  DoubleClick(100, 100);
  ASSERT_EQ(form_->FindSelected(), 0);
  EXPECT_EQ(Child<QComboBox>("FigureStyleComboBox1")->currentIndex(), 1);
  EXPECT_EQ(Child<QSpinBox>("PenWidthUpDown1")->value(), 5);
  EXPECT_EQ(Child<QComboBox>("PenStyleComboBox1")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("BrushStyleComboBox1")->currentIndex(), 2);
  EXPECT_FALSE(Child<QToolButton>("ShowStrelkiCheckBox1")->isChecked());
  EXPECT_TRUE(Child<QToolButton>("TextRightSpeedButton1")->isChecked());
  EXPECT_EQ(Child<QFrame>("PenColorPanel1")->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(Child<QFrame>("BrushColorPanel1")->palette().color(QPalette::Window), QColor(0, 255, 0));
  // The ellipse tool is the current one now.
  EXPECT_TRUE(Child<QToolButton>("EllipseSpeedButton1")->isChecked());
  stFigure after = Figures()[0];
  after.Selected = before.Selected;
  after.MarkRects = before.MarkRects;
  EXPECT_TRUE(after == before);
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

// A new figure gets what the tools column shows at the press, whichever figure put it there; a
// text box drawn while "Стиль" says filled is a box in the brush, and the text tool shows so.
TEST_F(PropertyPanelWindowTest, ANewFigureGetsWhatTheColumnShows) {
  stFigure e = Fig(FigureKind::Ellipse, 10, 10, 200, 200);
  e.VidFill = 1;
  e.PenColor = 0x0000FF;
  e.BrushColor = 0x00FF00;
  e.PenWidth = 3;
  Start({e});
  DoubleClick(100, 100);  // loads the ellipse's look into the column
  Click(500, 400);        // and leaves it there
  ASSERT_EQ(form_->FindSelected(), -1);
  const auto shown = [&](const char* panel) { return Child<QFrame>(panel)->palette().color(QPalette::Window); };
  const auto drawText = [&](int y) {
    Tool("TextSpeedButton1");
    Drag(300, y, 400, y + 40);
    Key(Qt::Key_Return);
    return Figures().back();
  };
  ASSERT_EQ(Child<QComboBox>("FigureStyleComboBox1")->currentIndex(), 1);
  stFigure t = drawText(10);
  EXPECT_EQ(t.VidFill, 1);
  EXPECT_EQ(ToQColor(t.BrushColor), shown("BrushColorPanel1"));
  EXPECT_EQ(ToQColor(t.PenColor), shown("PenColorPanel1"));
  EXPECT_EQ(t.PenWidth, Child<QSpinBox>("PenWidthUpDown1")->value());
  // Outline in the box: a text box without a background, in the same colours.
  Click(500, 400);
  Child<QComboBox>("FigureStyleComboBox1")->setCurrentIndex(0);
  t = drawText(100);
  EXPECT_EQ(t.VidFill, 0);
  EXPECT_EQ(t.BrushColor, 0x00FF00u);
  // A colour chosen with nothing selected is the next figure's, and shows.
  Click(500, 400);
  prompter_.QueueColor(0xFF0000);
  Child<QToolButton>("BrushColorSpeedButton1")->click();
  EXPECT_EQ(shown("BrushColorPanel1"), QColor(0, 0, 255));
  EXPECT_EQ(drawText(200).BrushColor, 0xFF0000u);
}

TEST_F(PropertyPanelWindowTest, AlignmentFontFillAndArrowsOfTheSelectedFigure) {
  Start({Rect(10, 10, 200, 100)});
  SelectWithProperties(0);
  Child<QToolButton>("TextCenterSpeedButton1")->click();
  EXPECT_EQ(Figures()[0].TextPosition, 1);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);

  stFont big = Figures()[0].Font;
  big.Name = QStringLiteral("Arial");
  big.Size = 20;
  big.Bold = true;
  prompter_.QueueFont(big);
  Child<QToolButton>("FontSpeedButton1")->click();
  EXPECT_EQ(Figures()[0].Font, big);
  EXPECT_EQ(form_->FontFromDialog(), big);
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);

  // Fill style and arrows are one undo step each, and the scheme counts as changed.
  form_->Document().MarkSaved();
  Child<QComboBox>("FigureStyleComboBox1")->setCurrentIndex(1);
  EXPECT_EQ(Figures()[0].VidFill, 1);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form_->Document().HasChanges());
  Child<QToolButton>("ShowStrelkiCheckBox1")->click();
  EXPECT_FALSE(Figures()[0].ShowStrelki);
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures()[0].ShowStrelki);
  form_->UndoSpeedButton1Click();
  EXPECT_EQ(Figures()[0].VidFill, 0);
}

TEST_F(PropertyPanelWindowTest, FontWithoutASelectionIsTheFontOfNewFigures) {
  Start();
  stFont f = form_->FontFromDialog();
  f.Size = 16;
  prompter_.QueueFont(f);
  // The button itself is offered only for a figure that carries text; the handler still keeps
  // the dialog's font without one.
  EXPECT_FALSE(Child<QToolButton>("FontSpeedButton1")->isEnabled());
  form_->FontSpeedButton1Click();
  Tool("TextSpeedButton1");
  Drag(10, 10, 200, 60);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(Figures()[0].Font.Size, 16);
}

TEST_F(PropertyPanelWindowTest, ActivationResetsTheStyleBoxesWithoutTouchingTheFigure) {
  stFigure e = Fig(FigureKind::Ellipse, 10, 10, 200, 200);
  e.VidFill = 1;
  e.BrushStyle = 6;
  Start({e});
  SelectWithProperties(0);
  ASSERT_EQ(Child<QComboBox>("BrushStyleComboBox1")->currentIndex(), 1);
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(form_.get(), &activation);
  for (const char* name : {"PenStyleComboBox1", "BrushStyleComboBox1", "FigureStyleComboBox1"})
    EXPECT_EQ(Child<QComboBox>(name)->currentIndex(), 0) << name;
  EXPECT_EQ(Figures()[0].BrushStyle, 6);
  EXPECT_EQ(Figures()[0].VidFill, 1);
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

TEST_F(PropertyPanelWindowTest, TypingIntoANewTextBox) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_TRUE(form_->Timer1->isActive());
  ASSERT_TRUE(form_->TextEditingActive());
  const std::size_t undo = form_->Document().UndoList().size();
  Keys(QStringLiteral("Дом"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("Дом"));
  Key(Qt::Key_Home);
  Keys(QStringLiteral("Й"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("ЙДом"));
  // A character the scheme file cannot hold is refused.
  Keys(QStringLiteral("漢"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("ЙДом"));
  // Enter types nothing and ends the typing: the box stays selected with its text, keys no longer
  // reach it; a double click on it types on.
  Key(Qt::Key_Return);
  EXPECT_FALSE(form_->TextEditingActive());
  EXPECT_TRUE(Figures()[0].Selected);
  Keys(QStringLiteral("x"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("ЙДом"));
  DoubleClick(100, 50);
  ASSERT_TRUE(form_->TextEditingActive());
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("ЙДо"));
  Key(Qt::Key_Home);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("До"));
  // Typing into the new box took no step; the typing begun by the double click is one step.
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);
}

// A second text box drawn right after typing into a first one takes every key typed into it.
TEST_F(PropertyPanelWindowTest, TypingIntoASecondTextBoxDrawnAfterTheFirst) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  Keys(QStringLiteral("Привет"));
  Tool("TextSpeedButton1");
  Drag(10, 150, 300, 250);
  ASSERT_EQ(Figures().size(), 2u);
  ASSERT_TRUE(form_->TextEditingActive());
  Keys(QStringLiteral("Привет"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("Привет"));
  EXPECT_EQ(Figures()[1].Text, QStringLiteral("Привет"));
}

TEST_F(PropertyPanelWindowTest, DoubleClickOnTheSelectedRectangleStartsEditingWithOneSnapshot) {
  Start({Rect(10, 10, 300, 100)});
  DoubleClick(50, 50);  // selects it
  EXPECT_FALSE(form_->Timer1->isActive());
  DoubleClick(50, 50);
  EXPECT_TRUE(form_->TextEditingActive());
  // Editing that has typed nothing is no change: no step, and closing would not ask.
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_FALSE(form_->Document().HasChanges());
  Key(Qt::Key_Left);
  EXPECT_TRUE(form_->Document().UndoList().empty());
  Keys(QStringLiteral("ab"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("ab"));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures()[0].Text.isEmpty());
  // A click on empty canvas ends editing.
  Click(500, 400);
  EXPECT_FALSE(form_->Timer1->isActive());
  EXPECT_FALSE(form_->TextEditingActive());
}

TEST_F(PropertyPanelWindowTest, CtrlDelWhileEditingDeletesTheFigure) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  Keys(QStringLiteral("ab"));
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(Figures().empty());
}

TEST_F(PropertyPanelWindowTest, TheBlinkShowsTheCaretFromTheFirstTick) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  ASSERT_TRUE(form_->TextEditingActive());
  form_->Timer1Tag = 0;
  form_->Document().State().BlinkCount = 10;
  form_->Timer1Timer();
  EXPECT_EQ(form_->Timer1Tag, 1);
  // The next repaint draws the caret: a vertical line near the box's left edge.
  form_->Timer1Timer();
  const QImage& image = form_->SceneImage();
  const QRgb background = image.pixel(5, 40);
  int caretPixels = 0;
  for (int y = 15; y < 25; ++y)
    for (int x = 11; x < 14; ++x) caretPixels += image.pixel(x, y) != background;
  EXPECT_GT(caretPixels, 5);
  for (int i = 0; i < 5; ++i) form_->Timer1Timer();
  EXPECT_EQ(form_->Timer1Tag, 0);
  // The tick of the hidden phase takes the caret away again.
  form_->Timer1Timer();
  int left = 0;
  for (int y = 15; y < 25; ++y)
    for (int x = 11; x < 14; ++x) left += image.pixel(x, y) != background;
  EXPECT_EQ(left, 0);
}

// The caret is drawn only while the canvas has the keyboard; the blink stops when it leaves, so
// leaving takes the caret off there and then.
TEST_F(PropertyPanelWindowTest, TheCaretGoesWhenTheKeyboardLeavesTheCanvas) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  Keys(QStringLiteral("ab"));  // a key shows the caret at once
  ASSERT_TRUE(form_->TextEditingActive());
  ASSERT_EQ(form_->Timer1Tag, 1);
  const auto withoutCaret = [&] {
    QImage image = form_->SceneImage().copy();
    stScena scene = form_->Document().Scene();
    EditorState state = form_->Document().State();
    PaintOptions options = form_->PaintState;
    options.CaretShown = false;
    ScenePainter().RedrawScene(image, scene, state, options);
    return image;
  };
  ASSERT_NE(form_->SceneImage(), withoutCaret()) << "the caret is drawn while typing";
  Key(Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), Child<QWidget>("PaintBoxFocusEdit1"));
  EXPECT_EQ(form_->SceneImage(), withoutCaret());
  // Back on the canvas the typing goes on where it was.
  Child<QWidget>("PaintBoxFocusEdit1")->setFocus(Qt::TabFocusReason);
  Keys(QStringLiteral("c"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("abc"));
}

// Esc closes the window from any of its controls, the canvas taking typed text included, through
// the question whether to save.
TEST_F(PropertyPanelWindowTest, EscapeWhileTypingOnTheCanvasClosesThroughTheSaveQuestion) {
  Start();
  Tool("TextSpeedButton1");
  Drag(10, 10, 300, 100);
  Keys(QStringLiteral("ab"));
  ASSERT_TRUE(form_->TextEditingActive());
  prompter_.QueueAnswer(Answer::Cancel);
  Key(Qt::Key_Escape);
  QCoreApplication::processEvents();  // the window closes once the key has been delivered
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
  EXPECT_TRUE(form_->isVisible());
  // "Отмена" keeps the typing going, Esc having typed nothing.
  Keys(QStringLiteral("c"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("abc"));
  prompter_.QueueAnswer(Answer::No);
  Key(Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_->isVisible());
}

// Every tool whose figure has a filled form, the arrows included, shows that form while the fill
// box says "filled"; the others keep their picture.
TEST_F(PropertyPanelWindowTest, ToolPicturesFollowTheFillBox) {
  Start({});
  auto* fill = Child<QComboBox>("FigureStyleComboBox1");
  const struct {
    const char* button;
    bool changes;
  } tools[] = {{"LineSpeedButton1", false},        {"RectSpeedButton1", true},          {"RoundRectSpeedButton1", true},
               {"EllipseSpeedButton1", true},      {"TriangleSpeedButton1", true},      {"SquareTriangleSpeedButton1", true},
               {"StrelkaSpeedButton1", true},      {"DoubleStrelkaSpeedButton1", true}, {"RombSpeedButton1", true},
               {"TextSpeedButton1", true},        {"PictureSpeedButton1", false},      {"PhotoSpeedButton1", false},
               {"TableSpeedButton1", false},       {"PolygonSpeedButton1", true},       {"PipetkaSpeedButton1", false},
               {"NoneSpeedButton1", false}};
  const auto picture = [&](const char* name) { return Child<QToolButton>(name)->icon().pixmap(19, 19).toImage(); };
  std::map<std::string, QImage> outline;
  for (const auto& t : tools) outline[t.button] = picture(t.button);
  fill->setCurrentIndex(1);
  for (const auto& t : tools) EXPECT_EQ(picture(t.button) != outline[t.button], t.changes) << t.button;
  fill->setCurrentIndex(0);
  for (const auto& t : tools) EXPECT_EQ(picture(t.button), outline[t.button]) << t.button;
}

TEST_F(PropertyPanelWindowTest, StylesAndFocusAreResetOnReturningFromThisProgramsWindowsOnly) {
  Start({});
  auto* fill = Child<QComboBox>("FigureStyleComboBox1");
  auto* pen = Child<QComboBox>("PenStyleComboBox1");
  auto* rect = Child<QToolButton>("RectSpeedButton1");
  const QImage outline = rect->icon().pixmap(16, 16).toImage();
  const auto chooseStyles = [&] {
    fill->setCurrentIndex(1);
    pen->setCurrentIndex(1);
    ASSERT_NE(rect->icon().pixmap(16, 16).toImage(), outline);  // the picture follows the fill box
  };

  // Back from another program by a click on a control: the focus and the styles stay.
  chooseStyles();
  QWidget* list = Child<QWidget>("FigureComboBox1");
  QApplication::setActiveWindow(nullptr);
  list->setFocus(Qt::MouseFocusReason);
  QApplication::setActiveWindow(form_.get());
  EXPECT_TRUE(form_->isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(fill->currentIndex(), 1);
  EXPECT_EQ(pen->currentIndex(), 1);

  // Back from a message: it belongs to the command that asked, which places the focus itself.
  {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvan"), QStringLiteral("…"));
    box.show();
    QApplication::setActiveWindow(&box);
    box.close();
    QApplication::setActiveWindow(form_.get());
  }
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(fill->currentIndex(), 1);

  // Back from a window of this program: outline figures, solid pen, and the pictures follow.
  QWidget dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.close();
  QApplication::setActiveWindow(form_.get());
  EXPECT_EQ(fill->currentIndex(), 0);
  EXPECT_EQ(pen->currentIndex(), 0);
  EXPECT_EQ(rect->icon().pixmap(16, 16).toImage(), outline);
  EXPECT_NE(QApplication::focusWidget(), list);
}

}  // namespace
}  // namespace korvan
