#include "formula/FormulaTable.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "formula/CFormula.h"
#include "formula/FigureMeasures.h"
#include "formula/NamingRules.h"
#include "support/Prompter.h"
#include "support/ZString.h"

namespace korvan {
namespace {

// A measure's replacement: a zero value shows as the empty text, and a name must never vanish
// from a formula, so it stands as "0".
QString Replacement(const QString& shown) { return shown.isEmpty() ? QStringLiteral("0") : shown; }

// Lengths and heights are shown as typed numbers; one that is not finite (only a caller outside the
// editor can set one) shows as FormatValue's word rather than as the C library's "inf".
QString LengthText(double x) { return std::isfinite(x) ? ZString::FormatNumber(x) : FormatValue(x, 0); }

// The order rows are computed in, and which are refused.
struct RowPlan {
  std::vector<int> order;                // every row, each after the rows it uses
  std::vector<int> cycleOf;              // per row: -1, or the cycle that refuses it
  std::vector<std::vector<int>> cycles;  // the rows of each cycle, in table order
};

// The uses form a graph whose strongly connected components are found by Tarjan's algorithm, with
// an explicit stack since a chain of ten thousand rows must not exhaust the call stack. Roots are
// taken in table order and uses in table order, so each component is finished after the ones it
// uses and, without forward uses, rows finish in table order.
RowPlan PlanRows(const FormulaGrid& rows, const FormulaNames& names) {
  const int n = static_cast<int>(rows.size());
  const SubstitutionTable measures = names.MeasurePairs();
  // Only the first row of each name: the later ones are never reached by substitution.
  SubstitutionTable rowNames;
  QSet<QString> seen;
  for (int i = 0; i < n; ++i) {
    const QString name = rows[i].value(0).trimmed();
    const bool first = !name.isEmpty() && !seen.contains(name);
    if (first) seen.insert(name);
    rowNames.Add(first ? name : QString(), QString());
  }
  std::vector<int> begin(static_cast<size_t>(n) + 1, 0), uses;
  for (int i = 0; i < n; ++i) {
    begin[static_cast<size_t>(i)] = static_cast<int>(uses.size());
    const QString formula = RowCell(rows, i, 1);
    if (formula.trimmed().isEmpty()) continue;  // a blank formula is 0 and uses nothing
    const std::vector<int> used = rowNames.Occurring(measures.Apply(formula));
    uses.insert(uses.end(), used.begin(), used.end());
  }
  begin[static_cast<size_t>(n)] = static_cast<int>(uses.size());

  RowPlan plan;
  plan.order.reserve(static_cast<size_t>(n));
  plan.cycleOf.assign(static_cast<size_t>(n), -1);
  std::vector<int> number(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0);
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<int> stack;
  std::vector<std::pair<int, int>> calls;  // a row and the next of its uses to follow
  int counter = 0;
  const auto enter = [&](int v) {
    number[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = counter++;
    stack.push_back(v);
    onStack[static_cast<size_t>(v)] = 1;
    calls.emplace_back(v, begin[static_cast<size_t>(v)]);
  };
  for (int root = 0; root < n; ++root) {
    if (number[static_cast<size_t>(root)] >= 0) continue;
    enter(root);
    while (!calls.empty()) {
      const int v = calls.back().first;
      const int e = calls.back().second;
      if (e < begin[static_cast<size_t>(v) + 1]) {
        ++calls.back().second;
        const int w = uses[static_cast<size_t>(e)];
        if (number[static_cast<size_t>(w)] < 0)
          enter(w);
        else if (onStack[static_cast<size_t>(w)])
          low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], number[static_cast<size_t>(w)]);
        continue;
      }
      calls.pop_back();
      if (!calls.empty()) {
        int& parentLow = low[static_cast<size_t>(calls.back().first)];
        parentLow = std::min(parentLow, low[static_cast<size_t>(v)]);
      }
      if (low[static_cast<size_t>(v)] != number[static_cast<size_t>(v)]) continue;
      std::vector<int> component;
      int w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[static_cast<size_t>(w)] = 0;
        component.push_back(w);
      } while (w != v);
      const auto usesOf = [&](int r) {
        return std::span<const int>(uses).subspan(static_cast<size_t>(begin[static_cast<size_t>(r)]),
                                                   static_cast<size_t>(begin[static_cast<size_t>(r) + 1] -
                                                                       begin[static_cast<size_t>(r)]));
      };
      const auto self = usesOf(v);
      if (component.size() > 1 || std::find(self.begin(), self.end(), v) != self.end()) {
        std::sort(component.begin(), component.end());
        for (const int r : component) plan.cycleOf[static_cast<size_t>(r)] = static_cast<int>(plan.cycles.size());
        plan.cycles.push_back(component);
        plan.order.insert(plan.order.end(), component.begin(), component.end());
        continue;
      }
      // Every row v uses is finished already; the first refused one names the cause.
      for (const int u : self)
        if (plan.cycleOf[static_cast<size_t>(u)] >= 0) {
          plan.cycleOf[static_cast<size_t>(v)] = plan.cycleOf[static_cast<size_t>(u)];
          break;
        }
      plan.order.push_back(v);
    }
  }
  return plan;
}

QString CycleMessage(const FormulaGrid& rows, const std::vector<int>& cycle) {
  if (cycle.size() == 1) return kFormulaSelfReferenceText + rows[cycle[0]].value(0).trimmed();
  // A cycle through a whole table would make a message nobody reads to its end.
  constexpr size_t kNamed = 10;
  QStringList names;
  for (size_t k = 0; k < cycle.size() && k < kNamed; ++k) names << rows[cycle[k]].value(0).trimmed();
  if (cycle.size() > kNamed) names << QStringLiteral("…");
  return kFormulaCycleText + names.join(QStringLiteral(", "));
}

// The recalculation of every row; only is the row whose messages and failures count, -1 for all.
FormulaValue RecalculateRows(FormulaGrid& rows, int only, bool showMessages, const std::vector<stFigure>& figures,
                             const EditorState& state, FormulaTableState& table) {
  FormulaNames names(figures, rows, state);
  const RowPlan plan = PlanRows(rows, names);
  // Refused rows are emptied before anything is computed, so no old value of theirs is ever seen.
  for (int i = 0; i < rows.size(); ++i)
    if (plan.cycleOf[static_cast<size_t>(i)] >= 0) {
      RowCells(rows, i)[2] = QString();
      names.UpdateRow(i, rows[i]);
    }
  std::vector<char> told(plan.cycles.size(), 0);
  FormulaValue result;
  for (const int i : plan.order) {
    const bool counts = only < 0 || i == only;
    FormulaValue r;
    if (const int c = plan.cycleOf[static_cast<size_t>(i)]; c >= 0) {
      r.Failure = FormulaFailure::Cycle;
      r.Message = CycleMessage(rows, plan.cycles[static_cast<size_t>(c)]);
      if (showMessages && counts && !told[static_cast<size_t>(c)]) {
        told[static_cast<size_t>(c)] = 1;
        CurrentPrompter().Warn(kFormulaCaption, r.Message);
      }
    } else {
      r = CalculateFormulaText(RowCell(rows, i, 1), showMessages && counts, names, counts ? &table : nullptr);
      RowCells(rows, i)[2] = FormatValue(r.Value, state.FormulaZnak);
      names.UpdateRow(i, rows[i]);
    }
    if (i == table.CurrentRow) table.Status = FormulaStatusText(rows, i, names);
    if (i == only) result = r;
  }
  return result;
}

}  // namespace

QString RowCell(const FormulaGrid& rows, int index, int column) {
  if (index < 0 || index >= rows.size()) return QString();
  return rows[index].value(column);
}

QStringList& RowCells(FormulaGrid& rows, int index) {
  QStringList& row = rows[index];
  while (row.size() < 3) row.append(QString());
  return row;
}

FormulaNames::FormulaNames(const std::vector<stFigure>& figures, const FormulaGrid& rows, const EditorState& state) {
  for (const stFigure& f : figures) {
    if (f.Name.trimmed().isEmpty()) continue;
    const double area = AreaOf(f, state), perimeter = PerimeterOf(f, state);
    table_.Add(AreaName(f.Name, state), Replacement(FormatValue(area, state.AreaZnak)), !std::isfinite(area));
    table_.Add(PerimeterName(f.Name, state), Replacement(FormatValue(perimeter, state.PerimetrZnak)),
               !std::isfinite(perimeter));
    table_.Add(LengthName(f.Name, state), Replacement(LengthText(f.Width)), !std::isfinite(f.Width));
    table_.Add(HeightName(f.Name, state), Replacement(LengthText(f.Height)), !std::isfinite(f.Height));
  }
  firstRowPair_ = table_.Size();
  for (int i = 0; i < rows.size(); ++i) UpdateRow(i, rows[i]);
}

void FormulaNames::UpdateRow(int index, const QStringList& row) {
  if (index < 0) return;
  while (rowCount_ <= index) {
    table_.Add(QString(), QString());
    ++rowCount_;
  }
  const QString value = Replacement(row.value(2).trimmed());
  const bool nonFinite = IsNonFiniteText(value);
  table_.Set(firstRowPair_ + index, row.value(0).trimmed(), value, nonFinite);
}

QString FormulaNames::Replace(QStringView text, bool* usesNonFinite) const { return table_.Apply(text, usesNonFinite); }

SubstitutionTable FormulaNames::MeasurePairs() const {
  SubstitutionTable measures;
  for (int i = 0; i < firstRowPair_; ++i) measures.Add(table_.Name(i), table_.Value(i));
  return measures;
}

QString ReplaceAllNames(const QString& text, const std::vector<stFigure>& figures, const FormulaGrid& rows,
                        const EditorState& state) {
  return FormulaNames(figures, rows, state).Replace(text);
}

FormulaValue CalculateFormulaText(const QString& text, bool showMessages, const FormulaNames& names,
                                  FormulaTableState* table) {
  FormulaValue r;
  if (text.trimmed().isEmpty()) return r;
  try {
    bool nonFinite = false;
    const QString substituted = names.Replace(text, &nonFinite).trimmed();
    if (nonFinite) {
      r.Failure = FormulaFailure::NonFiniteInput;
      r.Message = kNonFiniteInputText;
    } else {
      CFormula engine;
      if (engine.Calculate(substituted)) {
        r.Value = engine.GetResult();
      } else if (engine.GetOutcome() == CFormula::Outcome::SyntaxError) {
        r.Failure = FormulaFailure::Engine;
        r.Message = engine.GetErrorText();
      } else {
        r.Failure = FormulaFailure::Unknown;
      }
    }
  } catch (const std::exception&) {
    r.Failure = FormulaFailure::Unknown;
  }
  switch (r.Failure) {
    case FormulaFailure::None:
      break;
    case FormulaFailure::Engine:
    case FormulaFailure::NonFiniteInput:
      if (showMessages) CurrentPrompter().Warn(kFormulaCaption, r.Message);
      if (table) table->Status = kFormulaStatusPrefix;
      break;
    case FormulaFailure::Cycle:  // decided by the recalculation, never by a text alone
      break;
    case FormulaFailure::Unknown:
      r.Message = kUnknownFailureText;
      if (showMessages) CurrentPrompter().Warn(kUnknownFailureCaption, kUnknownFailureText);
      break;
  }
  if (r.Failed()) r.Value = 0;
  return r;
}

FormulaValue CalculateFormulaText(const QString& text, bool showMessages, const std::vector<stFigure>& figures,
                                  const FormulaGrid& rows, const EditorState& state, FormulaTableState* table) {
  if (text.trimmed().isEmpty()) return FormulaValue{};
  return CalculateFormulaText(text, showMessages, FormulaNames(figures, rows, state), table);
}

FormulaValue RecalculateRow(FormulaGrid& rows, int index, bool showMessages, const std::vector<stFigure>& figures,
                            const EditorState& state, FormulaTableState& table) {
  if (index < 0 || index >= rows.size()) return FormulaValue{};
  return RecalculateRows(rows, index, showMessages, figures, state, table);
}

void RecalculateAll(FormulaGrid& rows, bool showMessages, const std::vector<stFigure>& figures,
                    const EditorState& state, FormulaTableState& table) {
  RecalculateRows(rows, -1, showMessages, figures, state, table);
}

QString FormulaStatusText(const FormulaGrid& rows, int index, const FormulaNames& names) {
  const QString formula = RowCell(rows, index, 1);
  if (formula.isEmpty()) return kFormulaStatusPrefix;
  return kFormulaStatusPrefix + names.Replace(formula) + QLatin1Char('=') + RowCell(rows, index, 2);
}

void UpdateFormulaStatus(const FormulaGrid& rows, int index, const std::vector<stFigure>& figures,
                         const EditorState& state, FormulaTableState& table) {
  if (RowCell(rows, index, 1).isEmpty()) {
    table.Status = kFormulaStatusPrefix;
    return;
  }
  table.Status = FormulaStatusText(rows, index, FormulaNames(figures, rows, state));
}

void ResetFormulaTable(FormulaGrid& rows, FormulaTableState& table, const std::vector<stFigure>& figures,
                       const EditorState& state, const EstimateLink& link) {
  rows = FormulaGrid{QStringList{QString(), QString(), QString()}};
  rows[0][0] = UniqueFormulaName(rows, NamingScope{figures, state, link});
  table.CurrentRow = 0;
  table.Status = kFormulaStatusPrefix;
}

void InsertIntoFormula(FormulaGrid& rows, int index, const QString& text, int position) {
  if (index < 0 || index >= rows.size()) return;
  QString& formula = RowCells(rows, index)[1];
  if (position > 0)
    formula.insert(std::min<qsizetype>(position - 1, formula.size()), text);
  else
    formula.append(text);
}

SchemeLoadHooks MakeSchemeLoadHooks(const EditorState& state, const EstimateLink& link) {
  SchemeLoadHooks hooks;
  hooks.proposeFormulaName = [state, link](const stScena& scene, const FormulaGrid& rows) {
    return UniqueFormulaName(rows, NamingScope{scene.Figures, state, link});
  };
  // Rows may use rows below them, so values wait until the whole table is read.
  hooks.evaluateRows = [state](const stScena& scene, FormulaGrid& rows) {
    FormulaTableState table;
    table.CurrentRow = -1;
    RecalculateAll(rows, false, scene.Figures, state, table);
  };
  return hooks;
}

}  // namespace korvan
