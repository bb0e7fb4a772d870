// Evaluation of formula texts over measures and rows, recalculation, status line, table reset,
// insertion, the scheme-load hooks, and the recalculation held to the literal algorithm.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "common/QtPrinters.h"
#include "formula/FormulaFixtures.h"
#include "common/ScriptedPrompter.h"
#include "formula/FigureMeasures.h"
#include "formula/FormulaTable.h"
#include "formula/LiteralSubstitution.h"
#include "support/Cp1251.h"

namespace korvan {
namespace {

using test::Figure;
using test::Rows;
using test::U;

using test::ScriptedPrompter;

// The bare status line. A refused formula, a failing row met later in a full pass, a table reset
// and a current row with an empty formula all leave FormulaTableState::Status equal to it; a shown
// formula follows it.
const QString kPrefix = QStringLiteral(" Расчетная формула: ");

// A scheme with a wall 2 by 3 and a window 1.5 by 1.2.
struct Fixture {
  EditorState state;
  // The wall gives area 2·3 = 6 and perimeter 2·(2+3) = 10, and the window gives area 1.5·1.2 =
  // 1.8. The line's case below shows it has area 0 and length 4. The fourth figure has no name.
  std::vector<stFigure> figures{Figure("Стена", FigureKind::Rectangle, 2, 3),
                                Figure("Окно", FigureKind::Rectangle, 1.5, 1.2),
                                Figure("Линия", FigureKind::Line, 4, 0), Figure("", FigureKind::Rectangle, 9, 9)};
};

// Each text is evaluated against the value cells alone. Every formula cell is empty, so no row is
// computed again, and show is false with no table, so no prompt or status is involved.
TEST(CalculateFormulaText, ValuesOverMeasuresAndRows) {
  Fixture fx;
  // Value cells only: an empty or blank value counts as 0, and " T " with " 1.5 " are trimmed, so
  // T*2 gives 3. S2 holds S as text, yet S2+S gives 5+2 = 7 because names match only whole.
  const FormulaGrid rows = Rows({{"S", "", "2"}, {"S2", "", "5"}, {"Ноль", "", ""}, {" T ", "", " 1.5 "},
                                 {"Пусто", "", "   "}, {"", "", "99"}});
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"Стена_Площадь*2", 12},
      {"Стена_Периметр", 10},
      {"Стена_Длина+Стена_Высота", 5},
      {"Стена_Площадь-Окно_Площадь", 6 - 1.8},
      {"S2+S", 7},  // S inside S2 is not whole
      {"S*S2", 10},
      {"Ноль+1", 1},  // a zero value (empty cell) stands as 0
      {"Пусто+1", 1},
      {"T*2", 3},     // names and values trimmed
      {"Линия_Площадь+Линия_Длина", 4},
      {"", 0},
      {"   ", 0},
      {"2+3*4", 14},
      {"(Стена_Длина+1)^2", 9},
      {"Окно_Площадь", 1.8},
  };
  for (const Case& c : cases) {
    const FormulaValue r = CalculateFormulaText(U(c.text), false, fx.figures, rows, fx.state);
    // The engine's message is printed only when a case fails, to show which refusal it was.
    EXPECT_FALSE(r.Failed()) << c.text << ": " << r.Message.toStdString();
    EXPECT_DOUBLE_EQ(r.Value, c.value) << c.text;
  }
}

// Measures are rounded to their own decimal settings before they enter a formula.
TEST(CalculateFormulaText, MeasuresEnterRoundedToTheirDecimals) {
  Fixture fx;
  fx.figures = {Figure("Э", FigureKind::Ellipse, 3, 2)};
  const FormulaGrid rows = Rows({{"", "", ""}});
  struct Case {
    int areaZnak;
    const char* text;
    double value;
  };
  // For an ellipse sized 3 by 2 the area is 6π ≈ 18.8496. With AreaZnak 2 it enters as 18.85, with
  // 0 as 19 and with 4 as 18.8496. The perimeter, about 15.87, enters as 15.9 with one decimal.
  const Case cases[] = {{2, "Э_Площадь", 18.85}, {0, "Э_Площадь", 19}, {4, "Э_Площадь", 18.8496}, {1, "Э_Периметр", 15.9}};
  for (const Case& c : cases) {
    // Both settings take the same number; PerimetrZnak matters only for the last case.
    fx.state.AreaZnak = c.areaZnak;
    fx.state.PerimetrZnak = c.areaZnak;
    EXPECT_DOUBLE_EQ(CalculateFormulaText(U(c.text), false, fx.figures, rows, fx.state).Value, c.value) << c.text;
  }
}

// Three kinds of refusal are checked. Engine covers parse and division errors, with the caption
// "Формула". Unknown comes from a result that overflows, here 10^400, with a caption of its own.
// NonFiniteInput comes from a value cell holding a non-finite word. The value is 0 in every case.
TEST(CalculateFormulaText, FailuresAndTheirMessages) {
  Fixture fx;
  // Value cells hold the words a recalculation writes for +∞, NaN and −∞. A formula reading any of
  // them is refused rather than computed.
  const FormulaGrid rows = Rows({{"Беск", "", "Бесконечность"}, {"НеЧ", "", "Не число"}, {"Мин", "", "-Бесконечность"}});
  struct Case {
    const char* text;
    FormulaFailure failure;
    const char* caption;  // nullptr: no message
    const char* message;
  };
  const Case cases[] = {
      {"Нет+1", FormulaFailure::Engine, "Формула", "Некорректный символ 'Н'!"},
      {"Стена+1", FormulaFailure::Engine, "Формула", "Некорректный символ 'С'!"},  // a bare figure name is no measure
      {"1/0", FormulaFailure::Engine, "Формула", "Деление на ноль!"},
      {"(1", FormulaFailure::Engine, "Формула", "Нет закрывающей скобки!"},
      {"10^200*10^200", FormulaFailure::Unknown, "Формула для объема", "Неизвестная ошибка!"},
      {"Беск*0", FormulaFailure::NonFiniteInput, "Формула",
       "Формула использует значение, которое не является конечным числом!"},
      {"1+НеЧ", FormulaFailure::NonFiniteInput, "Формула",
       "Формула использует значение, которое не является конечным числом!"},
      {"Мин", FormulaFailure::NonFiniteInput, "Формула",
       "Формула использует значение, которое не является конечным числом!"},
  };
  for (const Case& c : cases) {
    // Each show setting gets a fresh prompter and table, so the count of shown messages starts at
    // zero for each.
    for (const bool show : {false, true}) {
      ScriptedPrompter prompter;
      ScopedPrompter scope(&prompter);
      FormulaTableState table;
      // Set beforehand, so that a reset to kPrefix can be told apart from a line left alone.
      table.Status = QStringLiteral("before");
      // The table pointer is passed so the call may rewrite the status line; the tests above omit
      // it.
      const FormulaValue r = CalculateFormulaText(U(c.text), show, fx.figures, rows, fx.state, &table);
      EXPECT_EQ(r.Failure, c.failure) << c.text;
      EXPECT_EQ(r.Value, 0) << c.text;
      EXPECT_EQ(r.Message, U(c.message)) << c.text;
      if (show) {
        // With show set, exactly one message appears, and its caption depends on the failure kind.
        ASSERT_EQ(prompter.shown.size(), 1) << c.text;
        EXPECT_EQ(prompter.shown[0].caption, U(c.caption)) << c.text;
        EXPECT_EQ(prompter.shown[0].text, U(c.message)) << c.text;
      } else {
        EXPECT_TRUE(prompter.shown.isEmpty()) << c.text;
      }
      // The engine's refusals reset the status line; the arithmetic failure leaves it.
      EXPECT_EQ(table.Status, c.failure == FormulaFailure::Unknown ? QStringLiteral("before") : kPrefix) << c.text;
    }
  }
}

TEST(CalculateFormulaText, ValuesThatAreNotFiniteAreShownAsWords) {
  Fixture fx;
  EditorState& st = fx.state;
  FormulaGrid rows = Rows({{"Большое", "10^400", ""},
                           {"Корень", "(-8)^0.5", ""},
                           {"Минус", "-(10^400)", ""},
                           {"Крошка", "10^-400", ""},
                           {"Зависит", "Большое*0+1", ""},
                           {"Через", "Корень-Корень", ""}});
  FormulaTableState table;
  // -1 means no current row, so the status line comes only from failures.
  table.CurrentRow = -1;
  RecalculateAll(rows, false, fx.figures, st, table);
  EXPECT_EQ(rows[0][2], QStringLiteral("Бесконечность"));
  EXPECT_EQ(rows[1][2], QStringLiteral("Не число"));
  EXPECT_EQ(rows[2][2], QStringLiteral("-Бесконечность"));
  EXPECT_EQ(rows[3][2], QString());  // underflows to 0: the empty cell
  EXPECT_EQ(rows[4][2], QString());  // fails instead of computing with infinity
  EXPECT_EQ(rows[5][2], QString());
  // A measure that overflows is refused the same way.
  fx.figures = {Figure("Огромная", FigureKind::Rectangle, 1e300, 1e300)};
  // The area 1e300·1e300 overflows to infinity and is refused as NonFiniteInput. The length 1e300
  // stays finite, so halving it gives 5e299.
  const FormulaValue r = CalculateFormulaText(QStringLiteral("Огромная_Площадь/2"), false, fx.figures, rows, st);
  EXPECT_EQ(r.Failure, FormulaFailure::NonFiniteInput);
  const FormulaValue ok = CalculateFormulaText(QStringLiteral("Огромная_Длина/2"), false, fx.figures, rows, st);
  EXPECT_EQ(ok.Failure, FormulaFailure::None);
  EXPECT_EQ(ok.Value, 5e299);
}

TEST(RecalculateAll, RowsFollowTheRowsTheyUseAndCyclesAreRefused) {
  struct Case {
    std::vector<std::vector<const char*>> rows;  // name, formula; every value cell "999"
    std::vector<const char*> values;
    std::vector<const char*> messages;
  };
  const char* const kSelf = "Формула ссылается сама на себя: ";
  const char* const kCycle = "Формулы ссылаются друг на друга по кругу: ";
  // Worked first case: F2 = 6+1 = 7, then F1 = 7·2 = 14, even though F1 comes first in the table.
  const std::vector<Case> cases = {
      {{{"F1", "F2*2"}, {"F2", "Стена_Площадь+1"}}, {"14.0", "7.0"}, {}},
      {{{"P", "Q+1"}, {"Q", "R+1"}, {"R", "1"}}, {"3.0", "2.0", "1.0"}, {}},
      {{{"C", "C+1"}, {"D", "2"}}, {"", "2.0"}, {"C"}},
      // A and B use each other; D uses them, G uses D: none of them gets a value.
      {{{"A", "B+1"}, {"B", "A*2"}, {"D", "A+1"}, {"E", "2"}, {"G", "E+D"}},
       {"", "", "", "2.0", ""},
       {"A, B"}},
      // Substitution takes the first of two rows named Y, so the second one using X is no cycle.
      {{{"X", "Y+1"}, {"Y", "1"}, {"Y", "X"}}, {"2.0", "1.0", "2.0"}, {}},
      // The measure name is replaced before any row name: a row of that name does not use itself.
      {{{"Стена_Площадь", "Стена_Площадь+1"}}, {"7.0"}, {}},
      // Only whole names count: S2 holds S without using it.
      {{{"S", "S2+1"}, {"S2", "3"}}, {"4.0", "3.0"}, {}},
      // Two cycles, each told once, in the order they are met.
      {{{"K", "L"}, {"M", "M*2"}, {"L", "K"}, {"N", "K+M"}}, {"", "", "", ""}, {"K, L", "M"}},
  };
  for (const Case& c : cases) {
    Fixture fx;
    FormulaGrid rows;
    for (const auto& r : c.rows) {
      QStringList cells;
      for (const char* cell : r) cells << U(cell);
      // Every value cell starts as "999", so a refused row that kept an old value would show.
      rows.append(cells << QStringLiteral("999"));
    }
    FormulaTableState table;
    table.CurrentRow = -1;
    // The passes run with show true, then false, then true. The values must match on every pass,
    // so they depend neither on show nor on the values a previous pass stored. Messages are
    // expected only on passes with show set.
    for (const bool show : {true, false, true}) {  // the same values on every pass
      ScriptedPrompter prompter;
      ScopedPrompter scope(&prompter);
      RecalculateAll(rows, show, fx.figures, fx.state, table);
      ASSERT_EQ(rows.size(), static_cast<qsizetype>(c.values.size()));
      for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][2], U(c.values[static_cast<size_t>(i)])) << rows[0][1].toStdString() << " row " << i;
      QStringList expected;
      // With show set, each listed cycle or self-reference is expected once, in the order given by
      // the case.
      if (show)
        for (const char* m : c.messages)
          expected << U(QString::fromUtf8(m).contains(QLatin1Char(',')) ? kCycle : kSelf) + U(m);
      QStringList shown, captions;
      for (const auto& m : prompter.shown) {
        shown << m.text;
        captions << m.caption;
      }
      EXPECT_EQ(shown, expected) << rows[0][1].toStdString();
      // Every cycle or self-reference message carries the common formula caption.
      EXPECT_EQ(captions, QStringList(expected.size(), kFormulaCaption));
    }
  }
}

// Row i uses row i+1 and the last row is 1, so R0 = 20000 and R19998 = 2. The test title states
// the work must end.
TEST(RecalculateAll, LongChainsAndLongCyclesEnd) {
  Fixture fx;
  FormulaTableState table;
  table.CurrentRow = -1;
  // Each row uses the one below it: computed in one recalculation, without deep recursion.
  const int n = 20000;
  FormulaGrid chain;
  for (int i = 0; i < n; ++i)
    chain.append(QStringList{QStringLiteral("R%1").arg(i), i + 1 < n ? QStringLiteral("R%1+1").arg(i + 1) : QStringLiteral("1"), QString()});
  RecalculateAll(chain, false, fx.figures, fx.state, table);
  EXPECT_EQ(chain[0][2], QStringLiteral("20000.0"));
  EXPECT_EQ(chain[n - 2][2], QStringLiteral("2.0"));
  // Closed into a ring, every row is refused and the message names the first ten.
  chain[n - 1][1] = QStringLiteral("R0");
  ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  RecalculateAll(chain, true, fx.figures, fx.state, table);
  for (int i : {0, 1, n / 2, n - 1}) EXPECT_EQ(chain[i][2], QString()) << i;
  ASSERT_EQ(prompter.shown.size(), 1);
  // One message for the whole ring, listing only the first ten names and then an ellipsis.
  EXPECT_EQ(prompter.shown[0].text, kFormulaCycleText + QStringLiteral("R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, …"));
}

// The six rows form a cycle (A, B), a division by zero (C), a row using both (D), and a chain E →
// F.
TEST(RecalculateRow, EveryRowFollowsButOnlyTheRowsOwnMessagesShow) {
  Fixture fx;
  const FormulaGrid rows = Rows({{"A", "B+1", ""}, {"B", "A", ""}, {"C", "1/0", ""}, {"D", "A+C", ""},
                                 {"E", "F*2", ""}, {"F", "Стена_Длина", ""}});
  struct Case {
    int row;
    FormulaFailure failure;
    const char* message;
  };
  // D uses both the cycle and the failing C, yet its failure is the cycle and only that message
  // shows.
  const Case cases[] = {{0, FormulaFailure::Cycle, "Формулы ссылаются друг на друга по кругу: A, B"},
                        {3, FormulaFailure::Cycle, "Формулы ссылаются друг на друга по кругу: A, B"},
                        {2, FormulaFailure::Engine, "Деление на ноль!"},
                        {4, FormulaFailure::None, nullptr}};
  for (const Case& c : cases) {
    FormulaGrid r = rows;
    FormulaTableState table;
    table.CurrentRow = c.row;
    ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    // RecalculateRow is given show = true, but only the asked row's own failure reaches the
    // prompter.
    const FormulaValue v = RecalculateRow(r, c.row, true, fx.figures, fx.state, table);
    EXPECT_EQ(v.Failure, c.failure) << c.row;
    QStringList shown;
    for (const auto& m : prompter.shown) shown << m.text;
    EXPECT_EQ(shown, c.message ? QStringList{U(c.message)} : QStringList()) << c.row;
    const QStringList values{r[0][2], r[1][2], r[2][2], r[3][2], r[4][2], r[5][2]};
    // The values are the same for every asked row, so every row is computed, not only the asked
    // one. F = Стена_Длина = 2 and E = F·2 = 4; all the others fail.
    EXPECT_EQ(values, (QStringList{"", "", "", "", "4.0", "2.0"})) << c.row;
  }
}

TEST(RecalculateAll, MessagesOnlyWhenAskedAndRowsKeepGoing) {
  Fixture fx;
  // A's formula is no name and B divides by zero; both had stored values that must be cleared. D
  // has an empty formula and stored 7.
  FormulaGrid rows = Rows({{"A", "Нечто", "5"}, {"B", "1/0", ""}, {"C", "2*3", ""}, {"D", "", "7"}});
  FormulaTableState table;
  table.CurrentRow = -1;
  {
    ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    // A failing row does not stop the pass: C still gets 6.0, and with show false nothing is
    // prompted.
    RecalculateAll(rows, false, fx.figures, fx.state, table);
    EXPECT_TRUE(prompter.shown.isEmpty());
  }
  EXPECT_EQ(rows[0][2], QString());
  EXPECT_EQ(rows[2][2], QStringLiteral("6.0"));
  EXPECT_EQ(rows[3][2], QString());  // an empty formula is 0
  ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  RecalculateAll(rows, true, fx.figures, fx.state, table);
  // With show set, the messages arrive in row order: first A's unknown character, then B's
  // division.
  ASSERT_EQ(prompter.shown.size(), 2);
  EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Некорректный символ 'Н'!"));
  EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Деление на ноль!"));
}

// The number of decimals in a stored value follows FormulaZnak.
TEST(RecalculateAll, ValuesFollowFormulaZnak) {
  Fixture fx;
  struct Case {
    int znak;
    const char* value;
  };
  // 1/3 gives "0.33" with 2 decimals, "0.33333" with 5 and "0.3333333333" with 10. With 0 the
  // value still shows one decimal, "0.3", just as whole values elsewhere read "14.0".
  const Case cases[] = {{2, "0.33"}, {0, "0.3"}, {5, "0.33333"}, {10, "0.3333333333"}};
  for (const Case& c : cases) {
    fx.state.FormulaZnak = c.znak;
    FormulaGrid rows = Rows({{"A", "1/3", ""}});
    FormulaTableState table;
    RecalculateAll(rows, false, fx.figures, fx.state, table);
    EXPECT_EQ(rows[0][2], U(c.value)) << c.znak;
  }
}

// The status line shows the current row's formula with names replaced by values, then "=" and the
// result.
TEST(FormulaStatus, ShowsTheSubstitutedTextAndTheValueOfTheCurrentRow) {
  Fixture fx;
  FormulaGrid rows = Rows({{"A", "Стена_Площадь*2", ""}, {"B", "A+Окно_Длина", ""}, {"C", "", ""}, {"D", "1/0", ""}});
  struct Case {
    int current;
    const char* status;
  };
  // Row 1 shows A's stored value 12.0 and the window's length 1.5. A failing row shows its text
  // followed by "=" alone, and an empty formula leaves the bare prefix.
  const Case cases[] = {{0, " Расчетная формула: 6.0*2=12.0"},
                        {1, " Расчетная формула: 12.0+1.5=13.5"},
                        {2, " Расчетная формула: "},
                        {3, " Расчетная формула: 1/0="}};
  for (const Case& c : cases) {
    FormulaGrid r = rows;
    FormulaTableState table;
    table.CurrentRow = c.current;
    // Rows 0 and 1 are computed first, so B's line can read A's stored value. The current row is
    // computed last, to set the line.
    RecalculateRow(r, 0, false, fx.figures, fx.state, table);
    RecalculateRow(r, 1, false, fx.figures, fx.state, table);
    RecalculateRow(r, c.current, false, fx.figures, fx.state, table);
    EXPECT_EQ(table.Status, U(c.status)) << c.current;
    // The line is rebuilt from stored values alone and must match what the recalculation left.
    UpdateFormulaStatus(r, c.current, fx.figures, fx.state, table);
    EXPECT_EQ(table.Status, U(c.status)) << c.current;
  }
  // A later row that fails resets the line the current row had set, as the pass goes on.
  FormulaTableState table;
  table.CurrentRow = 0;
  // D = 1/0 is met after row 0 in the pass, so the final line is the bare prefix.
  RecalculateAll(rows, false, fx.figures, fx.state, table);
  EXPECT_EQ(table.Status, kPrefix);
}

// A reset leaves one row with an empty formula and value, CurrentRow 0 and the bare status line.
TEST(ResetFormulaTable, OneRowWithTheFirstFreeName) {
  Fixture fx;
  struct Case {
    std::vector<const char*> figureNames;
    std::vector<const char*> reserved;  // estimate entries of Vid 0
    const char* name;
  };
  // A name is taken when a figure or a Vid 0 estimate entry holds it, compared trimmed and
  // regardless of case. The old table's row "Формула_1" does not reserve its name, as the first
  // case shows.
  const std::vector<Case> cases = {
      {{}, {}, "Формула_1"},
      {{"Формула_1", " Формула_2 "}, {}, "Формула_3"},
      {{"Формула_1"}, {"формула_2", " ФОРМУЛА_3 "}, "Формула_4"},
  };
  for (const Case& c : cases) {
    std::vector<stFigure> figures;
    for (const char* n : c.figureNames) figures.push_back(Figure(n, FigureKind::Rectangle, 1, 1));
    EstimateLink link;
    for (const char* n : c.reserved) link.SmetaFormulas.push_back(stFormula{0, QString(), U(n), QString()});
    // An entry of Vid 1 is added in every case, next to the Vid 0 entries.
    link.SmetaFormulas.push_back(stFormula{1, QString(), QStringLiteral("Формула_9"), QString()});
    FormulaGrid rows = Rows({{"Формула_1", "1", "1.0"}, {"X", "2", "2.0"}});
    FormulaTableState table;
    table.CurrentRow = 1;
    table.Status = QStringLiteral("old");
    ResetFormulaTable(rows, table, figures, fx.state, link);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{U(c.name), QString(), QString()}));
    EXPECT_EQ(table.CurrentRow, 0);
    EXPECT_EQ(table.Status, kPrefix);
  }
}

// A position p from 1 to length+1 inserts before character p. A position past the end, or one that
// is 0 or negative, appends.
TEST(InsertIntoFormula, AtTheCaretOrAtTheEnd) {
  struct Case {
    int position;
    const char* result;
  };
  const Case cases[] = {{1, "Xab"}, {2, "aXb"}, {3, "abX"}, {10, "abX"}, {0, "abX"}, {-5, "abX"}};
  for (const Case& c : cases) {
    FormulaGrid rows = Rows({{"A", "", ""}, {"B", "ab", ""}});
    // Only row 1's formula cell changes; row 0 must stay empty.
    InsertIntoFormula(rows, 1, QStringLiteral("X"), c.position);
    EXPECT_EQ(rows[1][1], U(c.result)) << c.position;
    EXPECT_EQ(rows[0][1], QString());
  }
  // A row holding only its name cell is filled out to three cells: the formula gets the text and
  // the value is empty.
  FormulaGrid shortRow{QStringList{QStringLiteral("A")}};
  InsertIntoFormula(shortRow, 0, QStringLiteral("1+"), 1);
  EXPECT_EQ(shortRow[0], (QStringList{QStringLiteral("A"), QStringLiteral("1+"), QString()}));
}

// --- Loading --------------------------------------------------------------------------------------

QByteArray Kvn(const char* utf8) {
  QString text = QString::fromUtf8(utf8);
  // Lines are separated by CRLF before encoding.
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  QByteArray out;
  // Encode reports false when a character has no Windows-1251 code.
  EXPECT_TRUE(cp1251::Encode(text, out));
  return out;
}

TEST(SchemeLoadHooks, RowsAreComputedOnceTheTableIsRead) {
  EditorState state;
  stScena scene;
  FormulaGrid rows;
  // The hooks tie the loaded table to the editor state and an empty estimate link. After the read,
  // the rows are computed.
  ASSERT_TRUE(LoadShemaFile(QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn"), scene, rows, state,
                            MakeSchemeLoadHooks(state, EstimateLink{})));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][2], QStringLiteral("14.0"));
  EXPECT_EQ(rows[1][2], QStringLiteral("15.4"));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.kvn"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A uses B before B is read and still sees it; the stored value of A is not taken. P and Q use
  // each other and get no value, nor does R using them.
  f.write(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\nName=Ф\nVid=2\nWidth=2\nHeight=2,5\n\n"
              "[Formula_1]\nName=A\nFormula=B+1\nValue=999\n\n[Formula_2]\nName=B\nFormula=Ф_Площадь\n\n"
              "[Formula_3]\nName=C\nFormula=B*A+1\n\n[Formula_4]\nName=D\nFormula=10^400\n\n"
              "[Formula_5]\nName=E\nFormula=D+1\n\n[Formula_6]\nName=P\nFormula=Q\nValue=3\n\n"
              "[Formula_7]\nName=Q\nFormula=P+1\nValue=4\n\n[Formula_8]\nName=R\nFormula=Q*2\nValue=8\n\n"
              "[Formula]\nCount=8\n"));
  f.close();
  // The same scene and rows are loaded again, replacing what the golden file gave.
  ASSERT_TRUE(LoadShemaFile(path, scene, rows, state, MakeSchemeLoadHooks(state, EstimateLink{})));
  ASSERT_EQ(rows.size(), 8);
  const QStringList values{rows[0][2], rows[1][2], rows[2][2], rows[3][2],
                           rows[4][2], rows[5][2], rows[6][2], rows[7][2]};
  // The figure Ф is 2 by 2,5, so B = Ф_Площадь = 5.0 and A = B+1 = 6.0, not the stored 999. C =
  // B·A+1 = 31.0. D = 10^400 becomes "Бесконечность", and E = D+1 is refused. P and Q use each
  // other, and R uses Q, so none of the three gets a value.
  EXPECT_EQ(values, (QStringList{"6.0", "5.0", "31.0", "Бесконечность", "", "", "", ""}));

  // An empty table gets the first free name, past the figure that holds "Формула_1".
  QFile g(path);
  // The file is rewritten with Truncate, so nothing of the earlier scheme remains.
  ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // No Formula sections at all: the load must still give one row.
  g.write(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\nName=Формула_1\nVid=2\n"));
  g.close();
  ASSERT_TRUE(LoadShemaFile(path, scene, rows, state, MakeSchemeLoadHooks(state, EstimateLink{})));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0], QStringLiteral("Формула_2"));
}

// --- The table held to the literal algorithm ------------------------------------------------------

const char* const kFigureNames[] = {"A", "B", "A B", "Стена", "Стена 1", "1", "x+y", "", " ", "A ", "S"};
// Row names that clash with measure names, numbers, operators, blanks and the empty name,
// including ones that contain other names ("S" inside "S2").
const char* const kRowNames[] = {"A_Площадь", "S", "S2", "0", "1.5", "2", "B_Длина", "R", "R R", "x", "-", "(",
                                 "a+b", "", " S ", "Стена_Площадь", "T"};
// Stored values include names, expressions, a lone parenthesis and a non-finite word. Substitution
// copies them into other texts as they stand.
const char* const kValues[] = {"", "0", "1.5", "-2", "S", "R+1", "x", "A_Длина", "S2*S", "3.0", " 7 ", "T", "(",
                               "Бесконечность"};
// Glue between terms: operators, parentheses, a blank, nothing, numbers, a decimal comma and "=".
const char* const kGlue[] = {"+", "-", "*", "/", "^", "(", ")", " ", "", "2", "0.5", ",", "="};
// Sizes include zero, a negative, a tiny and a fractional value, so measures meet rounding and
// signs.
const double kSizes[] = {0, 1, 2.5, -3, 1e-9, 12345.678, 7};

// Picks one pool entry uniformly; N comes from the array type.
template <typename Rng, size_t N>
QString Pick(Rng& rng, const char* const (&pool)[N]) {
  return U(pool[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// A piece of a random formula: a measure name of a figure (name and one of the suffixes of area,
// perimeter, length, height), a row name, a name from the pool, or glue.
template <typename Rng, size_t N>
QString Term(Rng& rng, const std::vector<stFigure>& figures, const FormulaGrid& rows,
             const std::array<QString, 4>& suffixes, const char* const (&names)[N]) {
  // Cases 0–1 make a measure name and case 2 a row name, case 3 picks from the pool and cases 4–5
  // are glue. With no figures, a measure falls through to a row name; with no rows, a row name
  // falls through to the pool.
  switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
    case 1:
      if (!figures.empty()) {
        const stFigure& f = figures[std::uniform_int_distribution<size_t>(0, figures.size() - 1)(rng)];
        // One of the four suffixes is chosen uniformly.
        return f.Name + suffixes[static_cast<size_t>(std::uniform_int_distribution<int>(0, 3)(rng))];
      }
      [[fallthrough]];
    case 2:
      // value(0) reads the name cell.
      if (!rows.isEmpty()) return rows[std::uniform_int_distribution<int>(0, int(rows.size()) - 1)(rng)].value(0);
      [[fallthrough]];
    case 3:
      return Pick(rng, names);
    default:
      return Pick(rng, kGlue);
  }
}

// Zero to nine terms are joined without separators, so neighbouring names can run together into
// longer tokens.
template <typename Rng, size_t N>
QString RandomFormula(Rng& rng, const std::vector<stFigure>& figures, const FormulaGrid& rows,
                      const std::array<QString, 4>& suffixes, const char* const (&names)[N]) {
  QString t;
  for (int i = std::uniform_int_distribution<int>(0, 9)(rng); i > 0; --i)
    t += Term(rng, figures, rows, suffixes, names);
  return t;
}

const std::array<QString, 4> kUsualSuffixes = {U("_Площадь"), U("_Периметр"), U("_Длина"), U("_Высота")};

template <typename Rng>
QString RandomFormula(Rng& rng, const std::vector<stFigure>& figures, const FormulaGrid& rows) {
  // Random formulas for the fixed suffix list, with row-like names as the pool.
  return RandomFormula(rng, figures, rows, kUsualSuffixes, kRowNames);
}

// The fast substitution and recalculation are compared with the literal algorithm over 400 seeded
// rounds of random settings, figures and rows.
TEST(FormulaTableDifferential, SubstitutionAndRecalculationMatchTheLiteralAlgorithm) {
  std::mt19937 rng(7);
  const FigureKind kinds[] = {FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::Line, FigureKind::Romb,
                              FigureKind::Triangle};
  for (int round = 0; round < 400; ++round) {
    EditorState st;
    // Random decimal settings change how measures and values are written, and so what substitution
    // puts in place.
    st.AreaZnak = std::uniform_int_distribution<int>(0, 4)(rng);
    st.PerimetrZnak = std::uniform_int_distribution<int>(0, 4)(rng);
    st.FormulaZnak = std::uniform_int_distribution<int>(0, 4)(rng);
    std::vector<stFigure> figures;
    for (int i = std::uniform_int_distribution<int>(0, 6)(rng); i > 0; --i) {
      stFigure f = Figure("", kinds[std::uniform_int_distribution<int>(0, 4)(rng)],
                          kSizes[std::uniform_int_distribution<int>(0, 6)(rng)],
                          kSizes[std::uniform_int_distribution<int>(0, 6)(rng)]);
      // Figures are built unnamed and then given a pool name, so several may share a name or have
      // an empty one.
      f.Name = Pick(rng, kFigureNames);
      figures.push_back(f);
    }
    FormulaGrid rows;
    for (int i = std::uniform_int_distribution<int>(1, 8)(rng); i > 0; --i) {
      QStringList row{Pick(rng, kRowNames), QString(), Pick(rng, kValues)};
      // About one row in ten has no value cell.
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) row.removeLast();  // a short row
      rows.append(row);
    }
    for (QStringList& row : rows)
      if (row.size() > 1) row[1] = RandomFormula(rng, figures, rows);

    // One names object is built before any text is replaced and then serves all ten texts.
    const FormulaNames names(figures, rows, st);
    for (int t = 0; t < 10; ++t) {
      const QString text = RandomFormula(rng, figures, rows);
      ASSERT_EQ(names.Replace(text), literal::ReplaceAllNames(text, figures, rows, st))
          << "round " << round << " text \"" << text.toStdString() << "\"";
    }
    FormulaGrid fast = rows, slow = rows;
    // Each pass starts from the values the previous pass stored, and substitution carries them
    // into later formulas. Both sides must agree after every pass, not only the first.
    for (int pass = 0; pass < 3; ++pass) {
      FormulaTableState table;
      RecalculateAll(fast, false, figures, st, table);
      literal::RecalculateAll(slow, figures, st);
      ASSERT_EQ(fast, slow) << "round " << round << " pass " << pass;
    }
  }
}

// --- Measure pairs made only for the names a text holds ---------------------------------------

// Suffixes of every kind the settings allow: the usual ones, none, and ones that hold a separator,
// a digit or a word of FormatValue, so that plain and other names meet in one table.
const char* const kSuffixes[] = {"_Площадь", "_Периметр", "_Длина", "_Высота", "", "_P", "+S", "1", " X", "число", "Не"};
// Figure names that clash with suffixes, number words, separators and measure names. Together with
// the suffixes, they let a name and a suffix combine into another figure's name.
const char* const kManyNames[] = {"Стена", "Стена_1", "Окно", "A", "B", "S", "1", "x+y", "A B", "Не", "число",
                                  ",5", ".A", "(", "Бесконечность", "Стена_Площадь", " Стена", "T"};

template <typename Rng>
QString MeasureFormula(Rng& rng, const std::vector<stFigure>& figures, const FormulaGrid& rows, const EditorState& st) {
  // Measure names use the random suffixes currently set in the state, so they are found.
  return RandomFormula(rng, figures, rows, {st.AreaSuffix, st.PerimetrSuffix, st.LengthSuffix, st.HeightSuffix},
                       kManyNames);
}

// FormulaNames is compared with the literal algorithm over 600 rounds, with random suffixes and up
// to thirty figures. Every name should give the result the literal algorithm gives.
TEST(FormulaNamesDifferential, NamesMadeOnDemandGiveWhatEveryNameGives) {
  std::mt19937 rng(2026);
  const FigureKind kinds[] = {FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::Line, FigureKind::Romb,
                              FigureKind::Triangle};
  for (int round = 0; round < 600; ++round) {
    EditorState st;
    st.AreaSuffix = Pick(rng, kSuffixes);
    st.PerimetrSuffix = Pick(rng, kSuffixes);
    st.LengthSuffix = Pick(rng, kSuffixes);
    st.HeightSuffix = Pick(rng, kSuffixes);
    st.AreaZnak = std::uniform_int_distribution<int>(0, 3)(rng);
    st.FormulaZnak = std::uniform_int_distribution<int>(0, 3)(rng);
    std::vector<stFigure> figures;
    for (int i = std::uniform_int_distribution<int>(0, 30)(rng); i > 0; --i) {
      stFigure f = Figure("", kinds[std::uniform_int_distribution<int>(0, 4)(rng)],
                          kSizes[std::uniform_int_distribution<int>(0, 6)(rng)],
                          kSizes[std::uniform_int_distribution<int>(0, 6)(rng)]);
      f.Name = Pick(rng, kManyNames);
      // About a third of the figures get a number appended, making names like "Стена3" next to
      // "Стена".
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) f.Name += QString::number(i);
      figures.push_back(f);
    }
    FormulaGrid rows;
    for (int i = std::uniform_int_distribution<int>(1, 6)(rng); i > 0; --i)
      rows.append(QStringList{Pick(rng, kRowNames), QString(), Pick(rng, kValues)});
    // Formulas are set only after all rows exist, so any row can be named.
    for (QStringList& row : rows) row[1] = MeasureFormula(rng, figures, rows, st);
    const std::string trace = "round " + std::to_string(round) + " suffixes \"" + st.AreaSuffix.toStdString() +
                              "\" \"" + st.PerimetrSuffix.toStdString() + "\" \"" + st.LengthSuffix.toStdString() +
                              "\" \"" + st.HeightSuffix.toStdString() + "\"";

    // Texts the object was not built with bring their names when they are replaced, also after a
    // row changed.
    FormulaNames names(figures, rows, st);
    for (int t = 0; t < 12; ++t) {
      const QString text = MeasureFormula(rng, figures, rows, st);
      // Each text brings new names. Replace must then give what the literal algorithm gives over
      // all figures and rows, and ReplaceMeasures what it gives with no rows.
      ASSERT_EQ(names.Replace(text), literal::ReplaceAllNames(text, figures, rows, st))
          << trace << " text \"" << text.toStdString() << "\"";
      ASSERT_EQ(names.ReplaceMeasures(text), literal::ReplaceAllNames(text, figures, FormulaGrid{}, st))
          << trace << " text \"" << text.toStdString() << "\"";
      // After the sixth text, one row's value changes. UpdateRow tells the names object, and later
      // texts must read the new value.
      if (t == 5) {
        const int r = std::uniform_int_distribution<int>(0, int(rows.size()) - 1)(rng);
        rows[r][2] = Pick(rng, kValues);
        names.UpdateRow(r, rows[r]);
      }
    }
    // After the row change, a single recalculation must still match the literal one.
    FormulaGrid fast = rows, slow = rows;
    FormulaTableState table;
    RecalculateAll(fast, false, figures, st, table);
    literal::RecalculateAll(slow, figures, st);
    ASSERT_EQ(fast, slow) << trace;
  }
}

TEST(FormulaNames, PairsAreMadeForTheNamesUsedAndForNamesThatAreNotPlain) {
  EditorState st;
  std::vector<stFigure> figures;
  for (int i = 1; i <= 2000; ++i)
    figures.push_back(Figure(("Стена_" + std::to_string(i)).c_str(), FigureKind::Rectangle, i, 2));
  // The formulas use two of the 2000 figures: Стена_7 and Стена_12.
  const FormulaGrid rows = Rows({{"Итог", "Стена_7_Площадь+Стена_12_Длина", ""}, {"Б", "Итог*2+Стена_7_Высота", ""}});
  {
    FormulaNames names(figures, rows, st);
    // Pairs exist only for the two figures named in the formulas, four measures each: 2·4 = 8.
    EXPECT_EQ(names.MeasurePairCount(), 2 * 4);
    // A text with a name no row holds makes that figure's pairs; a name of no figure makes none.
    EXPECT_EQ(names.Replace(U("Стена_1999_Длина+Стена_0_Длина+Итог")), U("1999.0+Стена_0_Длина+0"));
    EXPECT_EQ(names.MeasurePairCount(), 3 * 4);
    // Стена_1999 is 1999 by 2, so its perimeter is 2·(1999+2) = 4002. Its pairs already exist, so
    // the count stays at 12.
    EXPECT_EQ(names.Replace(U("Стена_1999_Периметр")), U("4002.0"));
    EXPECT_EQ(names.MeasurePairCount(), 3 * 4);
  }
  // A name that could be matched inside a value ("1" with an empty suffix, anything with a blank)
  // is made whatever the texts hold. Without a length suffix "Стена_12_Длина" names no figure, and
  // "Стена_12" is a length.
  st.LengthSuffix.clear();
  // figures[500] was built with i = 501, so its width and length are 501; figures[900] has length
  // 901.
  figures[500].Name = QStringLiteral("1");
  figures[900].Name = QStringLiteral("A B");
  FormulaNames names(figures, rows, st);
  // The three figures are Стена_7 from the formulas, plus "1" and "A B", which are made even
  // though no text holds them yet.
  EXPECT_EQ(names.MeasurePairCount(), 3 * 4);
  // With no length suffix, Стена_12 is a length, 12.0. The name "1" becomes 501.0 and "A B"
  // becomes 901.0.
  EXPECT_EQ(names.Replace(U("Стена_12*1+A B")), U("12.0*501.0+901.0"));
  EXPECT_EQ(names.MeasurePairCount(), 4 * 4);
}

// Plain names are those that can be matched only where a text holds them.
TEST(PlainFormulaName, NamesThatCanOnlyBeMatchedWhereTheTextHoldsThem) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"", true},           {"Стена_1", true},   {"A.1", true},       {"Число", true},
      {"1", false},         {"1A", false},       {",5", false},       {".A", false},
      {"A B", false},       {"A+B", false},      {"(A", false},       {"A)", false},
      {"Не", false},        {"число", false},    {"Бесконечность", false},
  };
  // Names starting with a digit or a separator, or holding a blank, an operator or a parenthesis,
  // are not plain. Nor are "Не", "число" and "Бесконечность". "Число" is plain, so the check
  // depends on case, and the empty name is plain.
  for (const auto& c : cases) EXPECT_EQ(PlainFormulaName(U(c.name)), c.plain) << c.name;
}

}  // namespace
}  // namespace korvan
