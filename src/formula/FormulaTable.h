#pragma once
// The formula table's data: named formula rows (name, formula text, value text) evaluated over the
// figures' measures and the other rows. Rows are FormulaGrid rows; index 0 is the first row below
// the grid's header. Nothing here touches a widget: what the window must do afterwards (give the
// focus back to the grid, show the status text) is returned or left in FormulaTableState.
//
// Substitution order: every named figure in list order (its area, perimeter, length and height
// names), then every named row in row order (its trimmed name by its trimmed value cell, "0" when
// that is empty). Each name replaces its whole occurrences in the text as it stands after the names
// before it, so a value inserted earlier can still be matched by a later name, never by an earlier.
//
// Values that are not finite numbers (a power beyond the double range, a negative base with a
// fractional exponent, a measure that overflows) show as the words of FormatValue. A formula whose
// text uses such a value (a row's value cell or a measure holding one of those words) fails with
// kNonFiniteInputText, so no dependent formula computes with it and the cause is named.

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "formula/FormulaTypes.h"
#include "formula/SubstitutionTable.h"
#include "model/EditorState.h"
#include "model/Figure.h"
#include "model/Scene.h"
#include "model/SchemeFile.h"

namespace korvan {

inline const QString kFormulaStatusPrefix = QStringLiteral(" Расчетная формула: ");
inline const QString kFormulaCaption = QStringLiteral("Формула");
inline const QString kUnknownFailureCaption = QStringLiteral("Формула для объема");
inline const QString kUnknownFailureText = QStringLiteral("Неизвестная ошибка!");
inline const QString kNonFiniteInputText =
    QStringLiteral("Формула использует значение, которое не является конечным числом!");
// Followed by the names of the rows, ", " between them.
inline const QString kFormulaCycleText = QStringLiteral("Формулы ссылаются друг на друга по кругу: ");
// Followed by the row's name.
inline const QString kFormulaSelfReferenceText = QStringLiteral("Формула ссылается сама на себя: ");

// The table's own state beside its rows.
struct FormulaTableState {
  int CurrentRow = 0;               // the grid's current row, as a row index
  stOldNameFormula OldNameFormula;  // the name cell's text when its editor was last opened
  QString Status = kFormulaStatusPrefix;  // the status line under the grid
};

// Every name a formula text can use, with its current replacement, in substitution order. Built
// once per recalculation; a row whose cells change is updated in place.
//
// A scheme of 100,000 figures offers 400,000 measure names, of which formulas use a handful, so the
// measure pairs are made only for the names a text given to the object holds (the rows' formulas
// at construction, any other text when it is replaced) and for every name that is not plain (see
// PlainFormulaName). A plain name that a text does not hold can never be matched in it, nor in a
// value inserted into it, so the result is that of the table of every name.
//
// The object reads figures and state whenever a text brings new names: they must outlive it and
// keep their content; after they were copied or moved, Rebind points it at the copies.
class FormulaNames {
 public:
  FormulaNames(const std::vector<stFigure>& figures, const FormulaGrid& rows, const EditorState& state);

  // Row index now holds this row's cells (name in cell 0, value in cell 2). Rows added beyond the
  // ones the object was built with get places of their own.
  void UpdateRow(int index, const QStringList& row);

  // ReplaceAllNames of text. usesNonFinite, when given, tells whether a replacement that is not a
  // finite number went into the text.
  QString Replace(QStringView text, bool* usesNonFinite = nullptr) const;
  // text with the figures' measure names alone replaced, as a table of those pairs would.
  QString ReplaceMeasures(QStringView text) const;

  // Makes the pairs of the names text holds.
  void Include(QStringView text) const;
  // Replace and ReplaceMeasures without looking for new names: only for a text whose names were
  // made (a formula of the rows the object was built with, a text given to Include).
  QString ReplaceIncluded(QStringView text, bool* usesNonFinite = nullptr) const;
  QString ReplaceMeasuresIncluded(QStringView text) const;

  // The same figures and state, at another place.
  void Rebind(const std::vector<stFigure>& figures, const EditorState& state);

  // How many measure pairs have been made so far.
  int MeasurePairCount() const { return firstRowPair_; }

 private:
  // Makes the measure pairs of the names text holds, rebuilding the tables when there are new
  // ones (true then).
  bool Collect(QStringView text) const;
  void Rebuild() const;

  const std::vector<stFigure>* figures_;
  const EditorState* state_;
  // Per figure, a bit for each measure (area, perimeter, length, height) whose pair is made.
  mutable std::vector<std::uint8_t> made_;
  // Candidate figure names already looked up among the figures: the texts, and the set that
  // looks them up without a copy of the candidate.
  mutable QStringList lookedUpTexts_;
  mutable QSet<QStringView> lookedUp_;
  struct RowPair {
    QString name, value;
    bool nonFinite = false;
  };
  std::vector<RowPair> rows_;
  mutable SubstitutionTable table_;     // measure pairs, then row pairs
  mutable SubstitutionTable measures_;  // the measure pairs alone
  mutable int firstRowPair_ = 0;
};

// A name that can be matched only where a formula text itself holds it, never inside a value a
// replacement inserts: values are FormatValue's numbers and words (or a typed length, or "0"), and
// an inserted value stands between separators, so a name without separators that starts with no
// digit and lies whole in none of the words is such a name. An empty name counts as plain.
bool PlainFormulaName(QStringView name);

// Every figure measure name and row name replaced by its value, in the order described above.
QString ReplaceAllNames(const QString& text, const std::vector<stFigure>& figures, const FormulaGrid& rows,
                        const EditorState& state);

enum class FormulaFailure {
  None,
  Engine,          // the engine refused the text; Message is its message
  NonFiniteInput,  // the text uses a value that is not a finite number
  Cycle,           // the row is on a cycle of rows using each other, or uses a row that is
  Unknown          // + - * / overflowed or was invalid, or evaluation failed otherwise
};

struct FormulaValue {
  double Value = 0;  // 0 after a failure; may be infinite or NaN after a power
  FormulaFailure Failure = FormulaFailure::None;
  QString Message;  // the failure's message text, empty without failure
  bool Failed() const { return Failure != FormulaFailure::None; }
};

// Evaluates a formula text: blank gives 0; otherwise names are replaced and the engine evaluates
// the trimmed result. With showMessages a failure is shown through the prompter: Engine and
// NonFiniteInput under the caption "Формула" (the window then gives the focus back to the grid),
// Unknown as "Неизвестная ошибка!" under "Формула для объема". Engine and NonFiniteInput failures
// also reset table->Status to the bare prefix, when a table is given.
FormulaValue CalculateFormulaText(const QString& text, bool showMessages, const FormulaNames& names,
                                  FormulaTableState* table = nullptr);
FormulaValue CalculateFormulaText(const QString& text, bool showMessages, const std::vector<stFigure>& figures,
                                  const FormulaGrid& rows, const EditorState& state,
                                  FormulaTableState* table = nullptr);

// Recalculation computes every row after the rows it uses, so no value lags behind a change.
// Row i uses row j when j's trimmed name has a whole occurrence in i's formula once the measure
// names are replaced; of rows sharing a name only the first counts, as in substitution. Otherwise
// the table order is kept, so without forward uses the result is that of computing top to bottom. A row on a cycle of uses (its own name included) is refused, and so is
// every row using a refused row: their value cells are empty and their value carries
// FormulaFailure::Cycle with the message naming the cycle's rows (kFormulaCycleText, or
// kFormulaSelfReferenceText for a row using itself), shown under "Формула".
// Each computed row's value cell becomes FormatValue(value, FormulaZnak) (empty for 0 and after a
// failure); the current row's status line follows it.

// Recalculates every row; messages, when shown, are those of row index alone, which alone may
// reset the status line on failure. Returns row index's value.
FormulaValue RecalculateRow(FormulaGrid& rows, int index, bool showMessages, const std::vector<stFigure>& figures,
                            const EditorState& state, FormulaTableState& table);

// Recalculates every row; messages, when shown, come in the order rows are computed, one for each
// cycle, and any failing row resets the status line as it is computed.
void RecalculateAll(FormulaGrid& rows, bool showMessages, const std::vector<stFigure>& figures,
                    const EditorState& state, FormulaTableState& table);

// RecalculateAll that keeps what it found (the name table with the values, which rows and names
// each row uses, the order and the cycles), so that when one row's formula text is all that changed
// only that row and the rows depending on it, transitively, are computed again. The rows, the
// refusals and the status line come out as RecalculateAll(showMessages = false) leaves them.
//
// The object cannot see the document: whoever changes the figures, the rows' names, values or
// number, or anything but one formula text must call Invalidate (a change of the settings the
// measures and values depend on, or of the number of rows or figures, is noticed). When row names
// could be matched inside an inserted value (a name starting with a digit, holding a separator or
// part of a word of FormatValue), a row could use another that the plan does not see, and every
// edit goes through the full recalculation.
class FormulaRecalculator {
 public:
  FormulaRecalculator();
  ~FormulaRecalculator();
  FormulaRecalculator(const FormulaRecalculator&) = delete;
  FormulaRecalculator& operator=(const FormulaRecalculator&) = delete;

  // RecalculateAll, keeping what it found.
  void RecalculateAll(FormulaGrid& rows, bool showMessages, const std::vector<stFigure>& figures,
                      const EditorState& state, FormulaTableState& table);
  // Row index's formula text (cell 1) changed since the last recalculation through this object and
  // nothing else did. Silent, as the keystroke's recalculation is.
  void RecalculateAfterTextEdit(FormulaGrid& rows, int index, const std::vector<stFigure>& figures,
                                const EditorState& state, FormulaTableState& table);
  void Invalidate();

  // What the last call did: whether it went through the full recalculation, and how many rows it
  // computed (refused rows included).
  bool LastWasFull() const { return lastFull_; }
  int LastComputed() const { return lastComputed_; }

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
  bool lastFull_ = true;
  int lastComputed_ = 0;
};

// " Расчетная формула: " + ReplaceAllNames(formula) + "=" + value cell, or the prefix alone when
// the row's formula cell is empty.
QString FormulaStatusText(const FormulaGrid& rows, int index, const FormulaNames& names);
void UpdateFormulaStatus(const FormulaGrid& rows, int index, const std::vector<stFigure>& figures,
                         const EditorState& state, FormulaTableState& table);

// One row left, its name the first free formula name, the status line bare, the first row current.
void ResetFormulaTable(FormulaGrid& rows, FormulaTableState& table, const std::vector<stFigure>& figures,
                       const EditorState& state, const EstimateLink& link);

// Inserts text into the formula cell of row index so that it starts at the 1-based position
// (beyond the end: appended); a position of 0 or less appends.
void InsertIntoFormula(FormulaGrid& rows, int index, const QString& text, int position);

// The formula table's part of loading a scheme: the first free formula name for the table the file
// leaves empty, and every row's value computed by RecalculateAll once the table is read. state and
// link are copied when the hooks are made.
SchemeLoadHooks MakeSchemeLoadHooks(const EditorState& state, const EstimateLink& link);

// The cell of a row, empty when the row is short; and a row widened to three cells.
QString RowCell(const FormulaGrid& rows, int index, int column);
QStringList& RowCells(FormulaGrid& rows, int index);

}  // namespace korvan
