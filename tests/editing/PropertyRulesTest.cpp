// The property panel's mappings, the properties dialog's number reading and the command states.

#include <gtest/gtest.h>

#include <limits>

#include "common/QtPrinters.h"
#include "editing/EditingFixtures.h"
#include "editing/PropertyRules.h"

namespace korvan {
namespace {

using test::Fig;
using test::Rect;

// Pen items 0, 1, 2 store styles 0, 2, 1, so picking item 2 writes pen style 1, and mapping style
// 1 back lands on item 2 again.
TEST(StyleMappings, ComboItemsGiveTheirStyles) {
  const int pen[] = {0, 2, 1};
  for (int item = 0; item < kPenStyleItems; ++item) {
    EXPECT_EQ(PenStyleFromCombo(item), pen[item]) << item;
    EXPECT_EQ(PenStyleToCombo(pen[item]), item) << item;
  }
  // Brush item 3 stores style 5 and item 5 stores style 2. Style 1 appears in no item, which is
  // why the clear brush has no row of its own.
  const int brush[] = {0, 6, 7, 5, 4, 2, 3};
  for (int item = 0; item < kBrushStyleItems; ++item) {
    EXPECT_EQ(BrushStyleFromCombo(item), brush[item]) << item;
    EXPECT_EQ(BrushStyleToCombo(brush[item]), item) << item;
  }
}

// Items just past the ends, such as pen item 3 and brush item 7, and negative items fall back to
// style 0 instead of reading outside the tables.
TEST(StyleMappings, UnknownItemsAndStylesFallBackToTheFirst) {
  for (int item : {-1, 3, 100}) EXPECT_EQ(PenStyleFromCombo(item), 0) << item;
  for (int item : {-1, 7, 100}) EXPECT_EQ(BrushStyleFromCombo(item), 0) << item;
  // The clear brush has no item: it shows as solid.
  EXPECT_EQ(BrushStyleToCombo(1), 0);
  for (int style : {3, 4, 5, 255}) EXPECT_EQ(PenStyleToCombo(style), 0) << style;
  EXPECT_EQ(BrushStyleToCombo(8), 0);
}

// The first flag down gives 1, the second gives 2, and neither gives 0.
TEST(TextPosition, FromTheButtonDown) {
  EXPECT_EQ(TextPositionFromButtons(false, false), 0);
  EXPECT_EQ(TextPositionFromButtons(true, false), 1);
  EXPECT_EQ(TextPositionFromButtons(false, true), 2);
}

// Each case is read as a whole number. Leading blanks are skipped and one sign is allowed, then
// digits are read up to the first other character, so "12abc" and "3.9" give 12 and 3. Text with
// no digits, a bare sign included, gives 0. A number past the int32 range is held at its limit, so
// twenty nines give the maximum and a negative twenty nines give the minimum.
TEST(AtolText, ReadsLikeTheCLibrary) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", 0},          {"   ", 0},       {"25", 25},       {" 25 ", 25},     {"-7", -7},
      {"+7", 7},        {"12abc", 12},    {"abc", 0},       {"3.9", 3},       {"-", 0},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(AtolText(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Only a point separates the fraction, so "2,5" stops at the comma and gives 2. An exponent counts
// only when digits follow it, so "1e" gives 1 and "2.5e-1x" gives 0.25. The words "inf" and "nan",
// the hex form "0x10" and the out-of-range "1e400" all give 0.
TEST(StrtodText, ReadsTheLongestLeadingNumberWithAPoint) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},        {"  ", 0},       {"2.5", 2.5},     {" 2.5 ", 2.5},  {"2,5", 2},     {"-3.25", -3.25},
      {"+4", 4},      {".5", 0.5},     {"5.", 5},        {"12abc", 12},   {"abc", 0},     {"1e3", 1000},
      {"1e", 1},      {"2.5e-1x", 0.25}, {"-", 0},       {".", 0},        {"inf", 0},     {"nan", 0},
      {"0x10", 0},    {"1e400", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrtodText(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The flag becomes 1 or 0 in the matching Vid field and each length is copied, so {true, 0, false,
// 40} gives Hor 1/0 and Ver 0/40. Reading the figure back yields settings equal to those applied.
TEST(ArrowLines, RoundTripThroughAFigure) {
  stFigure f = Rect(0, 0, 10, 10);
  const ArrowLineSettings s{true, 0, false, 40};
  ApplyArrowLines(f, s);
  EXPECT_EQ(f.VidStrelkaLineLengthHor, 1);
  EXPECT_EQ(f.StrelkaLineLengthHor, 0);
  EXPECT_EQ(f.VidStrelkaLineLengthVer, 0);
  EXPECT_EQ(f.StrelkaLineLengthVer, 40);
  EXPECT_EQ(ArrowLinesOf(f), s);
}

// With marks the given figure selected and puts it second, after an unselected rectangle, so the
// states must come from the selected figure rather than the first one. The inputs in start
// default-built and carry over between calls within one test.
class CommandStatesTest : public ::testing::Test {
 protected:
  CommandStates With(stFigure f) {
    f.Selected = true;
    figures = {Rect(0, 0, 5, 5), f};
    return ComputeCommandStates(figures, in);
  }
  std::vector<stFigure> figures;
  CommandInputs in;
};

// An unselected figure makes AnyFigure true while every figure command stays off. "Свойства..."
// stays shown but disabled, and an empty list clears AnyFigure.
TEST_F(CommandStatesTest, NothingSelected) {
  figures = {Rect(0, 0, 5, 5)};
  const CommandStates st = ComputeCommandStates(figures, in);
  EXPECT_FALSE(st.FigureSelected);
  EXPECT_TRUE(st.AnyFigure);
  EXPECT_FALSE(st.PropertiesEnabled);
  EXPECT_TRUE(st.PropertiesShown);
  EXPECT_FALSE(st.TableShown);
  EXPECT_FALSE(st.TextControls);
  EXPECT_FALSE(st.ShowStrelki);
  EXPECT_FALSE(st.Unbind);
  EXPECT_FALSE(st.MeasureButtons);
  EXPECT_FALSE(ComputeCommandStates({}, in).AnyFigure);
}

// Undo and Redo follow the negation of UndoEmpty and RedoEmpty, and Paste follows
// ClipboardHasFigure. Resetting in to {} makes the second half start from defaults.
TEST_F(CommandStatesTest, HistoryAndClipboard) {
  in.UndoEmpty = false;
  in.ClipboardHasFigure = true;
  CommandStates st = ComputeCommandStates({}, in);
  EXPECT_TRUE(st.Undo);
  EXPECT_FALSE(st.Redo);
  EXPECT_TRUE(st.Paste);
  in = {};
  in.RedoEmpty = false;
  st = ComputeCommandStates({}, in);
  EXPECT_FALSE(st.Undo);
  EXPECT_TRUE(st.Redo);
  EXPECT_FALSE(st.Paste);
}

// Width 2 turns PenStyle off; this is the state the window applies at its next refresh.
TEST_F(CommandStatesTest, PenStyleOnlyForThePenOfWidthOne) {
  in.PenWidth = 1;
  EXPECT_TRUE(ComputeCommandStates({}, in).PenStyle);
  in.PenWidth = 2;
  EXPECT_FALSE(ComputeCommandStates({}, in).PenStyle);
}

// The arrows column drives ShowStrelki and both Properties flags together. Text controls belong to
// Rectangle, Text and Table, and pictures to Picture and Photo.
TEST_F(CommandStatesTest, ByKindOfTheSelectedFigure) {
  struct Row {
    FigureKind kind;
    bool arrows, text, picture, table;
  };
  const Row rows[] = {
      {FigureKind::Line, false, false, false, false},         {FigureKind::Rectangle, true, true, false, false},
      {FigureKind::RoundRect, true, false, false, false},     {FigureKind::Ellipse, true, false, false, false},
      {FigureKind::Triangle, true, false, false, false},      {FigureKind::SquareTriangle, true, false, false, false},
      {FigureKind::Strelka, false, false, false, false},      {FigureKind::DoubleStrelka, false, false, false, false},
      {FigureKind::Romb, true, false, false, false},          {FigureKind::Text, false, true, false, false},
      {FigureKind::Picture, false, false, true, false},       {FigureKind::Photo, false, false, true, false},
      {FigureKind::Table, false, true, false, true},          {FigureKind::Curve, false, false, false, false},
  };
  for (const Row& r : rows) {
    const CommandStates st = With(Fig(r.kind, 10, 10, 50, 50));
    // The kind is printed as its number so a failing row can be told apart.
    const int k = static_cast<int>(r.kind);
    EXPECT_TRUE(st.FigureSelected) << k;
    EXPECT_EQ(st.ShowStrelki, r.arrows) << k;
    // A line hides "Свойства..."; an ellipse shows and enables it.
    EXPECT_EQ(st.PropertiesEnabled, r.arrows) << k;
    EXPECT_EQ(st.PropertiesShown, r.arrows) << k;
    EXPECT_EQ(st.TextControls, r.text) << k;
    EXPECT_EQ(st.LoadPicture, r.picture) << k;
    EXPECT_EQ(st.TableShown, r.table) << k;
  }
}

// A parent of only blanks counts as none, so Unbind needs visible characters in GuidParent.
TEST_F(CommandStatesTest, UnbindNeedsAParent) {
  stFigure f = Rect(10, 10, 50, 50);
  f.GuidParent = QStringLiteral("   ");
  EXPECT_FALSE(With(f).Unbind);
  f.GuidParent = QStringLiteral("G-0-0-5-5");
  EXPECT_TRUE(With(f).Unbind);
}

// The name is trimmed before it is quoted, so " Стена " shows as "Стена" in every hint.
TEST_F(CommandStatesTest, MeasureButtonHintsNameTheFigure) {
  stFigure f = Rect(10, 10, 50, 50);
  f.Name = QStringLiteral(" Стена ");
  const CommandStates st = With(f);
  EXPECT_TRUE(st.MeasureButtons);
  EXPECT_EQ(st.MeasureHints[kWidthButton], QStringLiteral("Добавить в формулу длину \"Стена\""));
  EXPECT_EQ(st.MeasureHints[kHeightButton], QStringLiteral("Добавить в формулу высоту \"Стена\""));
  EXPECT_EQ(st.MeasureHints[kAreaFormulaButton], QStringLiteral("Добавить в формулу площадь \"Стена\" в виде формулы"));
  EXPECT_EQ(st.MeasureHints[kPerimeterFormulaButton],
            QStringLiteral("Добавить в формулу периметр \"Стена\" в виде формулы"));
  EXPECT_EQ(st.MeasureHints[kAreaValueButton], QStringLiteral("Добавить в формулу площадь \"Стена\" в виде значения"));
  EXPECT_EQ(st.MeasureHints[kPerimeterValueButton],
            QStringLiteral("Добавить в формулу периметр \"Стена\" в виде значения"));
}

// A blank name turns the buttons off, and each hint falls back to its text without a quoted name.
TEST_F(CommandStatesTest, BlankNameDisablesTheMeasureButtonsWithBaseHints) {
  stFigure f = Rect(10, 10, 50, 50);
  f.Name = QStringLiteral("  ");
  const CommandStates st = With(f);
  EXPECT_FALSE(st.MeasureButtons);
  EXPECT_EQ(st.MeasureHints[kWidthButton], QStringLiteral("Добавить в формулу длину"));
  EXPECT_EQ(st.MeasureHints[kAreaValueButton], QStringLiteral("Добавить в формулу площадь"));
  EXPECT_EQ(st.MeasureHints[kPerimeterFormulaButton], QStringLiteral("Добавить в формулу периметр"));
  EXPECT_EQ(st.MeasureHints[kHeightButton], QStringLiteral("Добавить в формулу высоту"));
}

// Columns are the inputs (linked, chosen, formula, value), then the expected (shown, sendFormula,
// sendValue). Shown follows Linked alone. Sending a formula needs Linked, SchemeChosen and
// RowHasFormula; sending a value needs Linked, SchemeChosen and RowHasValue.
TEST_F(CommandStatesTest, SendButtons) {
  struct Row {
    bool linked, chosen, formula, value;
    bool shown, sendFormula, sendValue;
  };
  const Row rows[] = {
      {false, true, true, true, false, false, false},  {true, false, true, true, true, false, false},
      {true, true, true, false, true, true, false},    {true, true, false, true, true, false, true},
      {true, true, true, true, true, true, true},
  };
  // All four inputs are set anew in each row, so nothing left over from the row before affects the
  // result.
  for (const Row& r : rows) {
    in.Linked = r.linked;
    in.SchemeChosen = r.chosen;
    in.RowHasFormula = r.formula;
    in.RowHasValue = r.value;
    const CommandStates st = ComputeCommandStates({}, in);
    EXPECT_EQ(st.SendShown, r.shown);
    EXPECT_EQ(st.SendFormula, r.sendFormula);
    EXPECT_EQ(st.SendValue, r.sendValue);
  }
}

}  // namespace
}  // namespace korvan
