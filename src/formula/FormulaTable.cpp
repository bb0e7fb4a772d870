#include "formula/FormulaTable.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <exception>
#include <set>
#include <span>

#include "formula/CFormula.h"
#include "formula/NameSubstitution.h"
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

// Only the first row of each name: the later ones are never reached by substitution.
SubstitutionTable FirstRowNames(const FormulaGrid& rows) {
  SubstitutionTable rowNames;
  QSet<QString> seen;
  for (int i = 0; i < rows.size(); ++i) {
    const QString name = rows[i].value(0).trimmed();
    const bool first = !name.isEmpty() && !seen.contains(name);
    if (first) seen.insert(name);
    rowNames.Add(first ? name : QString(), QString());
  }
  return rowNames;
}

// The rows a formula text uses, in table order: a blank formula is 0 and uses nothing.
std::vector<int> RowsUsed(const QString& formula, const FormulaNames& names, const SubstitutionTable& rowNames) {
  if (formula.trimmed().isEmpty()) return {};
  return rowNames.Occurring(names.ReplaceMeasuresIncluded(formula));
}

// The uses form a graph whose strongly connected components are found by Tarjan's algorithm, with
// an explicit stack since a chain of ten thousand rows must not exhaust the call stack. Roots are
// taken in table order and uses in table order, so each component is finished after the ones it
// uses and, without forward uses, rows finish in table order.
RowPlan PlanRows(const std::vector<std::vector<int>>& uses) {
  const int n = static_cast<int>(uses.size());
  RowPlan plan;
  plan.order.reserve(static_cast<size_t>(n));
  plan.cycleOf.assign(static_cast<size_t>(n), -1);
  std::vector<int> number(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0);
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<int> stack;
  std::vector<std::pair<int, size_t>> calls;  // a row and the next of its uses to follow
  int counter = 0;
  const auto enter = [&](int v) {
    number[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = counter++;
    stack.push_back(v);
    onStack[static_cast<size_t>(v)] = 1;
    calls.emplace_back(v, 0);
  };
  for (int root = 0; root < n; ++root) {
    if (number[static_cast<size_t>(root)] >= 0) continue;
    enter(root);
    while (!calls.empty()) {
      const int v = calls.back().first;
      const size_t e = calls.back().second;
      const std::vector<int>& self = uses[static_cast<size_t>(v)];
      if (e < self.size()) {
        ++calls.back().second;
        const int w = self[e];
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

FormulaValue Calculate(const QString& text, bool showMessages, const FormulaNames& names, FormulaTableState* table,
                       bool included);

// What a recalculation of every row found, kept for the next keystroke.
struct Pass {
  FormulaNames names;                  // with every row's new value
  SubstitutionTable rowNames;          // FirstRowNames
  std::vector<std::vector<int>> uses;  // per row, RowsUsed
  RowPlan plan;
  std::vector<char> resets;  // per row: its failure resets the status line (Engine, NonFiniteInput)
};

// The recalculation of every row; only is the row whose messages and failures count, -1 for all.
// keep, when given, receives what the pass found.
FormulaValue RecalculateRows(FormulaGrid& rows, int only, bool showMessages, const std::vector<stFigure>& figures,
                             const EditorState& state, FormulaTableState& table,
                             std::unique_ptr<Pass>* keep = nullptr) {
  FormulaNames names(figures, rows, state);
  SubstitutionTable rowNames = FirstRowNames(rows);
  std::vector<std::vector<int>> uses(static_cast<size_t>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) uses[static_cast<size_t>(i)] = RowsUsed(RowCell(rows, i, 1), names, rowNames);
  RowPlan plan = PlanRows(uses);
  std::vector<char> resets(static_cast<size_t>(rows.size()), 0);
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
      r = Calculate(RowCell(rows, i, 1), showMessages && counts, names, counts ? &table : nullptr, true);
      RowCells(rows, i)[2] = FormatValue(r.Value, state.FormulaZnak);
      names.UpdateRow(i, rows[i]);
      resets[static_cast<size_t>(i)] =
          r.Failure == FormulaFailure::Engine || r.Failure == FormulaFailure::NonFiniteInput;
    }
    if (i == table.CurrentRow) table.Status = FormulaStatusText(rows, i, names);
    if (i == only) result = r;
  }
  if (keep)
    *keep = std::make_unique<Pass>(
        Pass{std::move(names), std::move(rowNames), std::move(uses), std::move(plan), std::move(resets)});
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

namespace {

constexpr int kMeasureKinds = 4;  // area, perimeter, length, height: the order of a figure's pairs
constexpr std::uint8_t kAllMeasures = (1u << kMeasureKinds) - 1;

std::array<const QString*, kMeasureKinds> MeasureSuffixes(const EditorState& state) {
  return {&state.AreaSuffix, &state.PerimetrSuffix, &state.LengthSuffix, &state.HeightSuffix};
}

bool IsNameSeparator(QChar c) { return IsSeparatorBefore(c) || IsSeparatorAfter(c); }

// Which of a figure's measure names are not plain (PlainFormulaName(name + suffix)), told from the
// name and the suffixes apart: a scheme of 100,000 figures is looked at on every recalculation.
class MeasureNameCheck {
 public:
  explicit MeasureNameCheck(const EditorState& state) : suffixes_(MeasureSuffixes(state)) {
    for (size_t k = 0; k < suffixes_.size(); ++k)
      suffixPlain_[k] = std::none_of(suffixes_[k]->begin(), suffixes_[k]->end(), IsNameSeparator);
  }
  // True when some measure name of a figure so named is not plain.
  bool AnyNotPlain(const QString& name) const {
    static const qsizetype longestWord =
        std::max({kPlusInfinityText.size(), kMinusInfinityText.size(), kNotANumberText.size()});
    if (name.isEmpty()) return false;  // no figure name, no measure names
    const QChar first = name.front();
    if (first.isDigit() || first == QLatin1Char(',') || first == QLatin1Char('.')) return true;
    if (std::any_of(name.begin(), name.end(), IsNameSeparator)) return true;
    for (size_t k = 0; k < suffixes_.size(); ++k) {
      if (!suffixPlain_[k]) return true;
      // Only a name as short as a word of FormatValue can be one.
      if (name.size() + suffixes_[k]->size() <= longestWord && !PlainFormulaName(name + *suffixes_[k])) return true;
    }
    return false;
  }

 private:
  std::array<const QString*, kMeasureKinds> suffixes_;
  std::array<bool, kMeasureKinds> suffixPlain_{};
};

}  // namespace

bool PlainFormulaName(QStringView name) {
  if (name.isEmpty()) return true;
  const QChar first = name.front();
  if (first.isDigit() || first == QLatin1Char(',') || first == QLatin1Char('.')) return false;
  if (std::any_of(name.begin(), name.end(), IsNameSeparator)) return false;
  for (const QString& word : {kPlusInfinityText, kMinusInfinityText, kNotANumberText})
    if (FindWholeName(word, name) != 0) return false;
  return true;
}

FormulaNames::FormulaNames(const std::vector<stFigure>& figures, const FormulaGrid& rows, const EditorState& state)
    : figures_(&figures), state_(&state), made_(figures.size(), 0) {
  // A figure without a name has no pairs whatever is marked here (Rebuild passes it over).
  const MeasureNameCheck check(state);
  for (size_t i = 0; i < figures.size(); ++i)
    if (check.AnyNotPlain(figures[i].Name)) made_[i] = kAllMeasures;
  rows_.reserve(static_cast<size_t>(rows.size()));
  for (const QStringList& row : rows) {
    RowPair& p = rows_.emplace_back();
    p.name = row.value(0).trimmed();
    p.value = Replacement(row.value(2).trimmed());
    p.nonFinite = IsNonFiniteText(p.value);
  }
  QString formulas;
  for (const QStringList& row : rows) formulas += row.value(1) + QLatin1Char(' ');
  if (!Collect(formulas)) Rebuild();
}

bool FormulaNames::Collect(QStringView text) const {
  // A plain name is matched only as a whole run of characters between separators; the runs of
  // text that end with a measure's suffix name the figures to look for.
  const auto suffixes = MeasureSuffixes(*state_);
  QSet<QString> wanted;
  qsizetype shortest = std::numeric_limits<qsizetype>::max(), longest = 0;
  for (qsizetype at = 0; at < text.size();) {
    if (IsNameSeparator(text[at])) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < text.size() && !IsNameSeparator(text[end])) ++end;
    const QStringView run = text.sliced(at, end - at);
    at = end;
    for (const QString* suffix : suffixes) {
      if (run.size() <= suffix->size() || !run.endsWith(*suffix)) continue;
      const QStringView base = run.chopped(suffix->size());
      if (lookedUp_.contains(base)) continue;
      shortest = std::min(shortest, base.size());
      longest = std::max(longest, base.size());
      // The set views the kept copy; a list's strings keep their text where it is as the list grows.
      lookedUpTexts_.append(base.toString());
      lookedUp_.insert(QStringView(lookedUpTexts_.constLast()));
      wanted.insert(lookedUpTexts_.constLast());
    }
  }
  if (wanted.isEmpty()) return false;
  bool added = false;
  const std::vector<stFigure>& figures = *figures_;
  for (size_t i = 0; i < figures.size(); ++i) {
    const QString& name = figures[i].Name;
    if (made_[i] == kAllMeasures || name.size() < shortest || name.size() > longest || !wanted.contains(name))
      continue;
    made_[i] = kAllMeasures;
    added = true;
  }
  if (added) Rebuild();
  return added;
}

void FormulaNames::Rebuild() const {
  table_ = SubstitutionTable();
  measures_ = SubstitutionTable();
  const std::vector<stFigure>& figures = *figures_;
  const EditorState& state = *state_;
  const auto add = [&](const QString& name, const QString& value, bool nonFinite) {
    table_.Add(name, value, nonFinite);
    measures_.Add(name, value);
  };
  for (size_t i = 0; i < figures.size(); ++i) {
    if (made_[i] == 0) continue;
    const stFigure& f = figures[i];
    if (f.Name.trimmed().isEmpty()) continue;
    const double area = AreaOf(f, state), perimeter = PerimeterOf(f, state);
    add(AreaName(f.Name, state), Replacement(FormatValue(area, state.AreaZnak)), !std::isfinite(area));
    add(PerimeterName(f.Name, state), Replacement(FormatValue(perimeter, state.PerimetrZnak)), !std::isfinite(perimeter));
    add(LengthName(f.Name, state), Replacement(LengthText(f.Width)), !std::isfinite(f.Width));
    add(HeightName(f.Name, state), Replacement(LengthText(f.Height)), !std::isfinite(f.Height));
  }
  firstRowPair_ = table_.Size();
  for (const RowPair& p : rows_) table_.Add(p.name, p.value, p.nonFinite);
}

void FormulaNames::UpdateRow(int index, const QStringList& row) {
  if (index < 0) return;
  while (static_cast<int>(rows_.size()) <= index) {
    rows_.emplace_back();
    table_.Add(QString(), QString());
  }
  RowPair& p = rows_[static_cast<size_t>(index)];
  p.name = row.value(0).trimmed();
  p.value = Replacement(row.value(2).trimmed());
  p.nonFinite = IsNonFiniteText(p.value);
  table_.Set(firstRowPair_ + index, p.name, p.value, p.nonFinite);
}

QString FormulaNames::Replace(QStringView text, bool* usesNonFinite) const {
  Collect(text);
  return table_.Apply(text, usesNonFinite);
}

QString FormulaNames::ReplaceMeasures(QStringView text) const {
  Collect(text);
  return measures_.Apply(text);
}

QString FormulaNames::ReplaceIncluded(QStringView text, bool* usesNonFinite) const {
  return table_.Apply(text, usesNonFinite);
}

QString FormulaNames::ReplaceMeasuresIncluded(QStringView text) const { return measures_.Apply(text); }

void FormulaNames::Include(QStringView text) const { Collect(text); }

void FormulaNames::Rebind(const std::vector<stFigure>& figures, const EditorState& state) {
  figures_ = &figures;
  state_ = &state;
}

QString ReplaceAllNames(const QString& text, const std::vector<stFigure>& figures, const FormulaGrid& rows,
                        const EditorState& state) {
  return FormulaNames(figures, rows, state).Replace(text);
}

namespace {

// CalculateFormulaText; with included, text's names were made in names already (a row's formula),
// so the substitution needs no search for them.
FormulaValue Calculate(const QString& text, bool showMessages, const FormulaNames& names, FormulaTableState* table,
                       bool included) {
  FormulaValue r;
  if (text.trimmed().isEmpty()) return r;
  try {
    bool nonFinite = false;
    const QString substituted =
        (included ? names.ReplaceIncluded(text, &nonFinite) : names.Replace(text, &nonFinite)).trimmed();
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

}  // namespace

FormulaValue CalculateFormulaText(const QString& text, bool showMessages, const FormulaNames& names,
                                  FormulaTableState* table) {
  return Calculate(text, showMessages, names, table, false);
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

// ---- Recalculation by dependency ----

namespace {

// The settings the measure texts, the measure names and the row values depend on.
struct ValueSettings {
  std::int32_t areaZnak, perimetrZnak, formulaZnak;
  double pi;
  QString areaSuffix, perimetrSuffix, lengthSuffix, heightSuffix;
  explicit ValueSettings(const EditorState& s)
      : areaZnak(s.AreaZnak), perimetrZnak(s.PerimetrZnak), formulaZnak(s.FormulaZnak), pi(s.Pi),
        areaSuffix(s.AreaSuffix), perimetrSuffix(s.PerimetrSuffix), lengthSuffix(s.LengthSuffix),
        heightSuffix(s.HeightSuffix) {}
  bool operator==(const ValueSettings&) const = default;
};

}  // namespace

struct FormulaRecalculator::Cache {
  Pass pass;
  ValueSettings settings;
  size_t figureCount = 0;
  bool plain = true;                     // every row name is PlainRowName
  std::vector<std::vector<int>> usedBy;  // per row, the rows whose uses hold it
  std::vector<int> position;             // per row, its place in pass.plan.order
  std::set<int> resetPositions;          // the places of the rows whose failure resets the status
  std::vector<char> mark;                // scratch, all 0 between calls

  Cache(Pass p, const EditorState& state, size_t figures)
      : pass(std::move(p)), settings(state), figureCount(figures) {}

  void Place() {
    position.assign(pass.plan.order.size(), 0);
    resetPositions.clear();
    for (size_t k = 0; k < pass.plan.order.size(); ++k) {
      const int r = pass.plan.order[k];
      position[static_cast<size_t>(r)] = static_cast<int>(k);
      if (pass.resets[static_cast<size_t>(r)]) resetPositions.insert(static_cast<int>(k));
    }
  }
};

FormulaRecalculator::FormulaRecalculator() = default;
FormulaRecalculator::~FormulaRecalculator() = default;

void FormulaRecalculator::Invalidate() { cache_.reset(); }

void FormulaRecalculator::RecalculateAll(FormulaGrid& rows, bool showMessages, const std::vector<stFigure>& figures,
                                         const EditorState& state, FormulaTableState& table) {
  cache_.reset();
  std::unique_ptr<Pass> pass;
  RecalculateRows(rows, -1, showMessages, figures, state, table, &pass);
  lastFull_ = true;
  lastComputed_ = static_cast<int>(rows.size());
  auto cache = std::make_unique<Cache>(std::move(*pass), state, figures.size());
  const size_t n = static_cast<size_t>(rows.size());
  cache->usedBy.resize(n);
  for (size_t i = 0; i < n; ++i) {
    for (const int u : cache->pass.uses[i]) cache->usedBy[static_cast<size_t>(u)].push_back(static_cast<int>(i));
    cache->plain = cache->plain && PlainFormulaName(rows[static_cast<qsizetype>(i)].value(0).trimmed());
  }
  cache->mark.assign(n, 0);
  cache->Place();
  cache_ = std::move(cache);
}

void FormulaRecalculator::RecalculateAfterTextEdit(FormulaGrid& rows, int index, const std::vector<stFigure>& figures,
                                                   const EditorState& state, FormulaTableState& table) {
  Cache* c = cache_.get();
  const int n = static_cast<int>(rows.size());
  if (!c || !c->plain || index < 0 || index >= n || static_cast<size_t>(n) != c->pass.uses.size() ||
      figures.size() != c->figureCount || !(c->settings == ValueSettings(state))) {
    RecalculateAll(rows, false, figures, state, table);
    return;
  }
  lastFull_ = false;
  Pass& p = c->pass;
  // The figures and the state are those of the last recalculation, maybe at another place.
  p.names.Rebind(figures, state);
  const auto at = [](auto& v, int i) -> auto& { return v[static_cast<size_t>(i)]; };

  // New uses change the order and may make or break a cycle; the plan is made again from the uses
  // kept, which costs no text search.
  p.names.Include(RowCell(rows, index, 1));
  std::vector<int> now = RowsUsed(RowCell(rows, index, 1), p.names, p.rowNames);
  if (now != at(p.uses, index)) {
    for (const int u : at(p.uses, index)) {
      std::vector<int>& by = at(c->usedBy, u);
      by.erase(std::find(by.begin(), by.end(), index));
    }
    for (const int u : now) at(c->usedBy, u).push_back(index);
    at(p.uses, index) = std::move(now);
    p.plan = PlanRows(p.uses);
    c->Place();
  }

  // The edited row and every row depending on it, in the order of the plan. A row that depends on
  // none of them uses the same rows with the same values as before, so it keeps its value.
  std::vector<int> dirty{index};
  at(c->mark, index) = 1;
  for (size_t k = 0; k < dirty.size(); ++k)
    for (const int d : at(c->usedBy, dirty[k]))
      if (!at(c->mark, d)) {
        at(c->mark, d) = 1;
        dirty.push_back(d);
      }
  for (const int r : dirty) at(c->mark, r) = 0;
  std::sort(dirty.begin(), dirty.end(), [&](int a, int b) { return at(c->position, a) < at(c->position, b); });

  for (const int r : dirty)
    if (at(p.plan.cycleOf, r) >= 0) {
      RowCells(rows, r)[2] = QString();
      p.names.UpdateRow(r, rows[r]);
    }
  for (const int r : dirty) {
    bool resets = false;
    if (at(p.plan.cycleOf, r) < 0) {
      const FormulaValue v = Calculate(RowCell(rows, r, 1), false, p.names, nullptr, true);
      RowCells(rows, r)[2] = FormatValue(v.Value, state.FormulaZnak);
      p.names.UpdateRow(r, rows[r]);
      resets = v.Failure == FormulaFailure::Engine || v.Failure == FormulaFailure::NonFiniteInput;
    }
    if (resets != static_cast<bool>(at(p.resets, r))) {
      at(p.resets, r) = resets;
      if (resets)
        c->resetPositions.insert(at(c->position, r));
      else
        c->resetPositions.erase(at(c->position, r));
    }
  }
  lastComputed_ = static_cast<int>(dirty.size());

  // The full pass sets the status line at the current row and bares it at every failing row, in
  // the order of the plan: the last of those events decides.
  const int current = table.CurrentRow;
  const int lastReset = c->resetPositions.empty() ? -1 : *c->resetPositions.rbegin();
  if (current >= 0 && current < n && at(c->position, current) >= lastReset)
    table.Status = FormulaStatusText(rows, current, p.names);
  else if (lastReset >= 0)
    table.Status = kFormulaStatusPrefix;
}

}  // namespace korvan
