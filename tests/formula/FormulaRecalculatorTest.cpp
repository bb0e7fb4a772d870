// The recalculation after one formula text changed: the rows, the refusals and the status line
// must be exactly what recalculating every row gives, and only the edited row and the rows
// depending on it are computed again.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "formula/FigureMeasures.h"
#include "formula/FormulaFixtures.h"
#include "formula/FormulaTable.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

using test::Figure;
using test::Rows;
using test::ScriptedPrompter;
using test::U;

struct Tables {
  std::vector<stFigure> figures{Figure("Ф1", FigureKind::Rectangle, 2, 3), Figure("Ф2", FigureKind::Ellipse, 1.5, 4),
                                Figure("Ф3", FigureKind::Line, 7.25, 2.5)};
  EditorState state;
  FormulaTableState table;
  FormulaRecalculator recalc;
  FormulaGrid rows;

  // Sets row index's formula, recalculates by dependency and checks the result against a full
  // recalculation of the same table as it stood before.
  void Edit(int index, const QString& text, const std::string& trace = {}) {
    RowCells(rows, index)[1] = text;
    FormulaGrid full = rows;
    FormulaTableState fullTable = table;
    ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    recalc.RecalculateAfterTextEdit(rows, index, figures, state, table);
    RecalculateAll(full, false, figures, state, fullTable);
    EXPECT_TRUE(prompter.shown.isEmpty()) << trace;
    ASSERT_EQ(rows.size(), full.size()) << trace;
    for (int r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], full[r]) << "row " << r << "\n" << trace;
    EXPECT_EQ(table.Status, fullTable.Status) << trace;
  }
};

QString Value(const FormulaGrid& rows, int r) { return RowCell(rows, r, 2); }
QString Shown(double x) { return FormatValue(x, EditorState{}.FormulaZnak); }

// ---- Hand-written tables ----

TEST(FormulaRecalculator, ChainComputesTheEditedRowAndItsDependentsOnly) {
  Tables t;
  t.rows = Rows({{"А", "1", ""}, {"Б", "А+1", ""}, {"В", "Б+1", ""}, {"Г", "5+Ф1_Площадь", ""}});
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  EXPECT_EQ(Value(t.rows, 2), Shown(3));
  t.Edit(0, U("10"));
  EXPECT_FALSE(t.recalc.LastWasFull());
  EXPECT_EQ(t.recalc.LastComputed(), 3);
  EXPECT_EQ(Value(t.rows, 1), Shown(11));
  EXPECT_EQ(Value(t.rows, 2), Shown(12));
  EXPECT_EQ(Value(t.rows, 3), Shown(11));
  t.Edit(3, U("Ф2_Длина*2"));  // nobody uses Г
  EXPECT_EQ(t.recalc.LastComputed(), 1);
  EXPECT_EQ(Value(t.rows, 3), Shown(3));
}

TEST(FormulaRecalculator, DiamondComputesTheJoinAfterBothSides) {
  Tables t;
  // The join comes first in the table, so its order is not the table's.
  t.rows = Rows({{"Г", "Б+В", ""}, {"А", "1", ""}, {"Б", "А*2", ""}, {"В", "А*3", ""}, {"Д", "7", ""}});
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  EXPECT_EQ(Value(t.rows, 0), Shown(5));
  t.Edit(1, U("2"));
  EXPECT_FALSE(t.recalc.LastWasFull());
  EXPECT_EQ(t.recalc.LastComputed(), 4);
  EXPECT_EQ(Value(t.rows, 0), Shown(10));
}

TEST(FormulaRecalculator, EditsThatMakeAndBreakCycles) {
  Tables t;
  t.rows = Rows({{"А", "1", ""}, {"Б", "А+1", ""}, {"В", "Б*2", ""}, {"Г", "4", ""}});
  t.table.CurrentRow = 2;
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  t.Edit(0, U("В+1"));  // А → В → Б → А
  EXPECT_FALSE(t.recalc.LastWasFull());
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Value(t.rows, r), QString()) << r;
  EXPECT_EQ(Value(t.rows, 3), Shown(4));
  t.Edit(3, U("Б+Г"));  // a self-reference that also uses the cycle
  EXPECT_EQ(Value(t.rows, 3), QString());
  t.Edit(0, U("3"));  // the cycle broken; Г still uses itself
  EXPECT_EQ(Value(t.rows, 1), Shown(4));
  EXPECT_EQ(Value(t.rows, 2), Shown(8));
  EXPECT_EQ(Value(t.rows, 3), QString());
  t.Edit(3, U("Б+1"));
  EXPECT_EQ(Value(t.rows, 3), Shown(5));
}

TEST(FormulaRecalculator, StatusLineFollowsTheLastEventOfTheFullOrder) {
  Tables t;
  t.rows = Rows({{"А", "1", ""}, {"Б", "А+1", ""}, {"В", "2", ""}});
  // Each case: the current row, then the edit; the status must be what the full pass leaves.
  struct Case {
    int current;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, "5"},     {1, 0, "5+("},  // a failing row before the current one in the order
      {0, 2, "*"},     {0, 2, "3"},    // failing after it, then mended
      {-1, 1, "А+("}, {-1, 1, "А"},   // no current row: only failures bare the line
      {7, 0, "2"},     {2, 2, "1/("},  // a current row beyond the table; the current row failing
      {2, 2, "2^2000"}, {1, 1, "В*2"},  // a value that is not finite, and a row using it
  };
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  for (const Case& c : cases) {
    t.table.CurrentRow = c.current;
    t.Edit(c.row, U(c.text), c.text);
    EXPECT_FALSE(t.recalc.LastWasFull()) << c.text;
  }
}

TEST(FormulaRecalculator, WhatTheObjectCanSeeChangedGoesThroughTheFullPass) {
  Tables t;
  t.rows = Rows({{"А", "1,25", ""}, {"Б", "А*Ф2_Площадь", ""}, {"В", "3", ""}});
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  t.state.FormulaZnak = 4;  // rounding of every value
  t.Edit(2, U("4"));
  EXPECT_TRUE(t.recalc.LastWasFull());
  t.state.AreaSuffix = U("_П");  // the measure names
  t.Edit(1, U("А*Ф2_П"));
  EXPECT_TRUE(t.recalc.LastWasFull());
  t.rows.append(QStringList{U("Г"), U("Б+1"), QString()});
  t.Edit(3, U("Б+2"));
  EXPECT_TRUE(t.recalc.LastWasFull());
  t.figures.push_back(Figure("Ф4", FigureKind::Rectangle, 1, 1));
  t.Edit(3, U("Ф4_Площадь"));
  EXPECT_TRUE(t.recalc.LastWasFull());
  t.Edit(3, U("Ф4_Длина"));
  EXPECT_FALSE(t.recalc.LastWasFull());
}

TEST(FormulaRecalculator, RenamedRowAfterInvalidateIsSeenByItsUsers) {
  Tables t;
  t.rows = Rows({{"А", "2", ""}, {"Б", "Ц+1", ""}, {"В", "А+1", ""}});
  t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
  EXPECT_EQ(Value(t.rows, 1), QString());  // Ц is no name yet: a syntax error
  t.rows[0][0] = U("Ц");
  t.recalc.Invalidate();
  t.Edit(0, U("5"));
  EXPECT_TRUE(t.recalc.LastWasFull());
  EXPECT_EQ(Value(t.rows, 1), Shown(6));
  EXPECT_EQ(Value(t.rows, 2), QString());  // А is gone
}

TEST(FormulaRecalculator, NamesAValueCouldHoldKeepTheFullPass) {
  // Row В uses А, whose value may hold the name of row Н: substitution then puts Н's value into
  // В's text too, which the plan of uses does not see, so editing Н must still change В's value
  // (Н before В) or the status line of В (Н after it) as the full recalculation changes them.
  struct Case {
    const char* name;
    const char* first;
  };
  const Case cases[] = {{"5.0", "2-7"},       {"Бесконечность", "-10^400"}, {"число", "(0-8)^0.5"},
                        {"а б", "1"},         {"х-у", "1"}};
  for (const Case& c : cases)
    for (const bool before : {true, false}) {
      Tables t;
      t.rows = before ? Rows({{"А", c.first, ""}, {c.name, "3", ""}, {"В", "А", ""}})
                      : Rows({{"А", c.first, ""}, {"В", "А", ""}, {c.name, "3", ""}});
      t.table.CurrentRow = before ? 2 : 1;
      t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
      t.Edit(before ? 1 : 2, U("4"), c.name);
      EXPECT_TRUE(t.recalc.LastWasFull()) << c.name;
    }
}

// ---- Random tables against the full recalculation ----

struct RandomTables {
  std::mt19937 rng;
  explicit RandomTables(unsigned seed) : rng(seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool Chance(int percent) { return Pick(100) < percent; }

  // Row names: plain ones, a duplicate now and then, and rarely one a value could hold.
  QString Name() {
    static const char* plain[] = {"А", "Б", "В", "Г", "Итог", "Сумма_1", "Пол", "x", "Ф1", ""};
    static const char* odd[] = {"2", "а б", "Бесконечность"};
    if (Chance(3)) return U(odd[Pick(3)]);
    return U(plain[Pick(10)]);
  }

  QString Token(const FormulaGrid& rows) {
    static const char* measures[] = {"Ф1_Площадь", "Ф2_Периметр", "Ф3_Длина", "Ф1_Высота", "Ф9_Длина"};
    static const char* numbers[] = {"1", "2", "0", "10", "1,5", "0.5", "1000"};
    switch (Pick(10)) {
      case 0: case 1: case 2: case 3: return rows[Pick(static_cast<int>(rows.size()))].value(0);
      case 4: case 5: return U(measures[Pick(5)]);
      case 6: return U("(") + Token(rows) + U("+") + Token(rows) + U(")");
      default: return U(numbers[Pick(7)]);
    }
  }

  QString Formula(const FormulaGrid& rows) {
    static const char* ops[] = {"+", "-", "*", "/", "^"};
    switch (Pick(20)) {
      case 0: return QString();
      case 1: return U("  ");
      case 2: return Token(rows) + U("+(");  // a syntax error
      case 3: return U("10^") + Token(rows) + U("00");  // easily beyond the double range
      default: break;
    }
    QString text = Token(rows);
    for (int k = Pick(4); k > 0; --k) text += U(ops[Pick(5)]) + Token(rows);
    return text;
  }

  // A keystroke-like change: a character typed or taken back, or a new formula.
  QString Edited(const FormulaGrid& rows, const QString& old) {
    static const char* keys[] = {"1", "+", "*", "(", ")", " ", "А", "Б", "2"};
    switch (Pick(4)) {
      case 0: return old.isEmpty() ? old : old.left(old.size() - 1);
      case 1: return old + U(keys[Pick(9)]);
      case 2: return old + U("+") + Token(rows);
      default: return Formula(rows);
    }
  }
};

TEST(FormulaRecalculator, AKeystrokeReadsTheFiguresItIsGivenNotTheOnesOfTheLastPass) {
  Tables t;
  t.rows = Rows({{"А", "Ф1_Площадь", ""}, {"Б", "А+1", ""}});
  auto first = std::make_unique<std::vector<stFigure>>(t.figures);
  t.recalc.RecalculateAll(t.rows, false, *first, t.state, t.table);
  EXPECT_EQ(Value(t.rows, 1), Shown(7));
  // The same figures at another place, the old place then holding other sizes: a name typed now,
  // used by no row before, is read from the figures passed with the keystroke.
  *first = {Figure("Ф1", FigureKind::Rectangle, 9, 9), Figure("Ф2", FigureKind::Ellipse, 9, 9),
            Figure("Ф3", FigureKind::Line, 9, 9)};
  t.Edit(0, U("Ф1_Площадь+Ф3_Длина"));
  EXPECT_FALSE(t.recalc.LastWasFull());
  EXPECT_EQ(Value(t.rows, 0), Shown(13.25));
  EXPECT_EQ(Value(t.rows, 1), Shown(14.25));
}

TEST(FormulaRecalculator, RandomEditsGiveWhatTheFullRecalculationGives) {
  int incremental = 0, edits = 0, partial = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomTables g(seed);
    Tables t;
    const int n = 2 + g.Pick(12);
    for (int r = 0; r < n; ++r) t.rows.append(QStringList{g.Name(), QString(), QString()});
    for (int r = 0; r < n; ++r) t.rows[r][1] = g.Formula(t.rows);
    t.table.CurrentRow = g.Pick(n + 2) - 1;
    t.recalc.RecalculateAll(t.rows, false, t.figures, t.state, t.table);
    for (int step = 0; step < 40; ++step) {
      if (g.Chance(10)) t.table.CurrentRow = g.Pick(n + 2) - 1;
      const int row = g.Pick(n);
      const QString text = g.Edited(t.rows, RowCell(t.rows, row, 1));
      const std::string trace = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " row " +
                                std::to_string(row) + " text " + text.toStdString();
      t.Edit(row, text, trace);
      if (::testing::Test::HasFailure()) return;  // the first difference tells enough
      ++edits;
      if (!t.recalc.LastWasFull()) {
        ++incremental;
        if (t.recalc.LastComputed() < n) ++partial;
      }
    }
  }
  // The comparison means something only when the dependency path is what ran.
  EXPECT_GT(incremental, edits / 2) << incremental << " of " << edits;
  EXPECT_GT(partial, edits / 3) << partial << " of " << edits;
}

}  // namespace
}  // namespace korvan
