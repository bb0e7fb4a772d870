/*
 * Enforces the naming rules for formula rows and figures of a scheme: checks that refuse a name,
 * renames that carry an accepted name into the formula texts, and generators of fresh prefixed
 * names. Every check and generator reads one NamingScope: the figures, the editor state with its
 * prefixes, title and scheme location, the estimate link's reserved entries, and an optional cache
 * of other schemes' names. Refusals go through Tell, so the same checks serve silent callers and
 * callers that warn. RenameFigure rewrites the formula texts before it stores the new name,
 * because RenameFigureInFormulas takes the old name from the figure.
 */
#include "formula/NamingRules.h"

#include <QHash>
#include <QSet>

#include <vector>

#include "formula/FigureMeasures.h"
#include "formula/FormulaTable.h"
#include "formula/NameSubstitution.h"
#include "support/Cp1251.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

const QString kNoFormulaName = QStringLiteral("Задайте имя формулы!");
const QString kFormulaNameUsed = QStringLiteral("Имя формулы уже используется!");
const QString kFormulaNameIsFigure = QStringLiteral("Имя формулы уже используется в имени фигуры!");
const QString kFormulaNameInSmeta = QStringLiteral("Имя формулы уже используется в смете!");
const QString kNoFigureName = QStringLiteral("Задайте имя фигуры!");
const QString kFigureNameUsed = QStringLiteral("Имя фигуры уже используется!");
const QString kFigureNameIsFormula = QStringLiteral("Имя фигуры уже используется в имени формулы!");
const QString kFigureNameInSmeta = QStringLiteral("Имя фигуры уже используется в формулах сметы!");

// Warns only when showMessages is set, with the editor's title as caption; a silent caller learns
// of the refusal from the return value alone.
void Tell(bool showMessages, const NamingScope& scope, const QString& text) {
  if (showMessages) CurrentPrompter().Warn(scope.State.Title, text);
}

// Lower-case trimmed names of the reserved estimate entries.
QSet<QString> ReservedNames(const EstimateLink& link) {
  QSet<QString> out;
  for (const stFormula& e : link.SmetaFormulas)
    if (e.Vid == 0) out.insert(cp1251::ToLower(e.Name.trimmed()));
  return out;
}

// Which numbers n make prefix + n (n as QString::number writes it) one of the names added: a long
// scheme's names are mostly such, and numbers hash far cheaper than the names themselves.
class TakenNumbers {
 public:
  // low_ gets names + 2 flags, indices 0 to names + 1. N names can take at most N of the numbers
  // 1..N+1, so the smallest number free of them lies in low_. For example, 3 rows and 1 figure
  // give flags 0..5, and one of 1..5 is free.
  TakenNumbers(const QString& prefix, std::size_t names) : prefix_(prefix), low_(names + 2, false) {}

  void Add(const QString& name) {
    const QString t = name.trimmed();
    const qsizetype digits = t.size() - prefix_.size();
    // Accepts only the prefix followed by 1 to 18 digits with no leading zero. QString::number
    // never writes "07", so "F07" could never equal a candidate, and 18 digits stay below the long
    // long limit. With prefix "F", "F12" is marked, while "F", "F0" and "F012" are skipped.
    if (digits < 1 || digits > 18 || !t.startsWith(prefix_) || t[prefix_.size()] == QLatin1Char('0')) return;
    long long n = 0;
    for (qsizetype i = prefix_.size(); i < t.size(); ++i) {
      const char16_t c = t[i].unicode();
      // Any non-digit after the prefix means the name is not of the form prefix + n, so nothing is
      // marked.
      if (c < u'0' || c > u'9') return;
      n = n * 10 + (c - u'0');
    }
    // Numbers that fit are flagged in the vector; larger ones go to the set. A long run of prefix
    // + n names therefore costs one flag each.
    if (static_cast<unsigned long long>(n) < low_.size())
      low_[static_cast<std::size_t>(n)] = true;
    else
      high_.insert(n);
  }
  // A negative n converts to a huge unsigned value, so it is looked up in high_, where Add never
  // puts a negative number.
  bool Contains(long long n) const {
    return static_cast<unsigned long long>(n) < low_.size() ? low_[static_cast<std::size_t>(n)] : high_.contains(n);
  }

 private:
  QString prefix_;
  std::vector<bool> low_;  // up to one past the names' count, where the first free number lies
  QSet<long long> high_;
};

// A figure's name is reserved by the estimate program when the name alone or with any measure
// suffix is one of its reserved entries.
bool FigureNameReserved(const QString& trimmedName, const QSet<QString>& reserved, const EditorState& s) {
  // With no reserved entries, the four measure names need not be built at all.
  if (reserved.isEmpty()) return false;
  for (const QString& candidate : {trimmedName, AreaName(trimmedName, s), PerimeterName(trimmedName, s),
                                   LengthName(trimmedName, s), HeightName(trimmedName, s)})
    if (reserved.contains(cp1251::ToLower(candidate))) return true;
  return false;
}

bool UsedInOtherSchemes(const QString& name, bool showMessages, const NamingScope& scope) {
  // Unlinked editors never consult the other schemes. A false from CheckNameInOtherShemas, which
  // gets the message switch, is read as the name being taken there.
  if (!scope.Link.Linked()) return false;
  return !CheckNameInOtherShemas(name, showMessages, scope.State, scope.Others);
}

}  // namespace

bool CheckFormulaName(const FormulaGrid& rows, int index, bool showMessages, const NamingScope& scope) {
  // The trimmed form decides blankness, so "  " is refused as empty. The comparisons below use the
  // untrimmed cell.
  const QString name = RowCell(rows, index, 0);
  if (name.trimmed().isEmpty()) {
    Tell(showMessages, scope, kNoFormulaName);
    return false;
  }
  // The row's own cell is skipped through i != index, so re-checking an unchanged name passes.
  for (int i = 0; i < rows.size(); ++i) {
    if (i != index && rows[i].value(0) == name) {
      Tell(showMessages, scope, kFormulaNameUsed);
      return false;
    }
  }
  for (const stFigure& f : scope.Figures) {
    if (f.Name == name) {
      Tell(showMessages, scope, kFormulaNameIsFigure);
      return false;
    }
  }
  // Only the comparison with the estimate entries folds case; rows and figures must match exactly.
  const QString lower = cp1251::ToLower(name);
  for (const stFormula& e : scope.Link.SmetaFormulas) {
    if (e.Vid == 0 && cp1251::ToLower(e.Name) == lower) {
      Tell(showMessages, scope, kFormulaNameInSmeta);
      return false;
    }
  }
  // The other schemes are consulted only after every local check has passed.
  return !UsedInOtherSchemes(name, showMessages, scope);
}

bool ValidateFormulaName(FormulaGrid& rows, int index, bool showMessages, const NamingScope& scope,
                         stOldNameFormula& oldName) {
  if (!CheckFormulaName(rows, index, showMessages, scope)) return false;
  // Only the row whose editor recorded the old name is renamed, with the cell's current text as
  // the new name. Resetting Row turns any repeat check of that row into a plain check.
  if (index == oldName.Row) {
    RenameFormulaInTexts(rows, oldName.Name, RowCell(rows, index, 0));
    oldName.Row = -1;
  }
  return true;
}

void RenameFormulaInTexts(FormulaGrid& rows, const QString& oldName, const QString& newName) {
  const QString from = oldName.trimmed(), to = newName.trimmed();
  // A blank old or new name would make the substitution match or write nothing meaningful, so the
  // texts stay untouched.
  if (from.isEmpty() || to.isEmpty()) return;
  const FormulaList list{stFormula{0, QString(), from, to}};
  for (int i = 0; i < rows.size(); ++i) {
    // Column 1 of each row is its formula text and is the only cell rewritten; the name cells in
    // column 0 keep what the user typed.
    QStringList& row = RowCells(rows, i);
    row[1] = SubstituteNames(row[1], list);
  }
}

QString UniqueFormulaName(const FormulaGrid& rows, const NamingScope& scope) {
  // Sized by all rows and figures, the most names that can occupy prefix numbers. Figures count as
  // well, because a formula may not take a figure's name.
  TakenNumbers taken(scope.State.FormulaPrefix, static_cast<std::size_t>(rows.size()) + scope.Figures.size());
  for (const QStringList& row : rows) taken.Add(row.value(0));
  for (const stFigure& f : scope.Figures) taken.Add(f.Name);
  const QSet<QString> reserved = ReservedNames(scope.Link);
  const bool linked = scope.Link.Linked();
  OtherSchemeNames local;
  // A caller's cache is reused across calls; otherwise a local one lives for this call. Either way
  // the folder is refreshed once, before the loop, rather than for each candidate.
  OtherSchemeNames& others = scope.Others ? *scope.Others : local;
  if (linked) others.Refresh(scope.State.ShemaFolder, scope.State.ShemaFile);
  // Counts up from 1. The loop ends within 1..N+1 unless reserved or other-scheme names push it
  // further. For example, with prefix "F", rows "F1" and "F3" and a figure "F2", the first
  // candidate tried is "F4".
  for (long long n = 1;; ++n) {
    if (taken.Contains(n)) continue;
    const QString candidate = scope.State.FormulaPrefix + QString::number(n);
    // Reserved names compare lower-cased, so an estimate entry "f4" blocks "F4".
    if (reserved.contains(cp1251::ToLower(candidate))) continue;
    if (linked && others.Find(candidate)) continue;
    return candidate;
  }
}

bool RenameFigure(stFigure& figure, const QString& newName, FormulaGrid& rows, const NamingScope& scope) {
  const QString name = newName.trimmed();
  if (name.isEmpty()) {
    // Unlike CheckFormulaName, every refusal in RenameFigure is always shown.
    Tell(true, scope, kNoFigureName);
    return false;
  }
  for (const stFigure& f : scope.Figures) {
    // Comparing Guids leaves out the figure being renamed, so keeping a figure's own name passes.
    if (f.Guid != figure.Guid && f.Name.trimmed() == name) {
      Tell(true, scope, kFigureNameUsed);
      return false;
    }
  }
  for (const QStringList& row : rows) {
    if (row.value(0).trimmed() == name) {
      Tell(true, scope, kFigureNameIsFormula);
      return false;
    }
  }
  if (FigureNameReserved(name, ReservedNames(scope.Link), scope.State)) {
    Tell(true, scope, kFigureNameInSmeta);
    return false;
  }
  if (UsedInOtherSchemes(newName, true, scope)) return false;
  // The formula texts are rewritten before figure.Name changes, because RenameFigureInFormulas
  // takes the old name from figure.Name. A figure that had no name has no measure names in any
  // text to rewrite.
  if (!figure.Name.trimmed().isEmpty()) RenameFigureInFormulas(figure, newName, rows, scope.State);
  figure.Name = newName;
  return true;
}

void RenameFigureInFormulas(const stFigure& figure, const QString& newName, FormulaGrid& rows,
                            const EditorState& state) {
  const QString& from = figure.Name;
  if (from.trimmed().isEmpty() || newName.trimmed().isEmpty()) return;
  // Only the four measure names are substituted; a bare figure name inside a formula text is left
  // as it was.
  const FormulaList list{
      stFormula{0, QString(), AreaName(from, state), AreaName(newName, state)},
      stFormula{0, QString(), PerimeterName(from, state), PerimeterName(newName, state)},
      stFormula{0, QString(), LengthName(from, state), LengthName(newName, state)},
      stFormula{0, QString(), HeightName(from, state), HeightName(newName, state)},
  };
  for (int i = 0; i < rows.size(); ++i) {
    QStringList& row = RowCells(rows, i);
    row[1] = SubstituteNames(row[1], list);
  }
}

QString UniqueFigureName(const FormulaGrid& rows, const NamingScope& scope) {
  // The loop in UniqueFigureNames returns once it holds count names, so count 1 yields exactly one
  // name.
  return UniqueFigureNames(rows, scope, 1).value(0);
}

QStringList UniqueFigureNames(const FormulaGrid& rows, const NamingScope& scope, int count) {
  QStringList out;
  // A zero or negative count returns an empty list before the folder is read.
  if (count <= 0) return out;
  // Figures and rows both block a number. Candidates past low_ are looked up in high_, which is
  // why count may exceed the flag range.
  TakenNumbers taken(scope.State.FigurePrefix, static_cast<std::size_t>(rows.size()) + scope.Figures.size());
  for (const stFigure& f : scope.Figures) taken.Add(f.Name);
  for (const QStringList& row : rows) taken.Add(row.value(0));
  const QSet<QString> reserved = ReservedNames(scope.Link);
  const bool linked = scope.Link.Linked();
  OtherSchemeNames local;
  OtherSchemeNames& others = scope.Others ? *scope.Others : local;
  if (linked) others.Refresh(scope.State.ShemaFolder, scope.State.ShemaFile);
  for (long long n = 1;; ++n) {
    if (taken.Contains(n)) continue;
    const QString candidate = scope.State.FigurePrefix + QString::number(n);
    // A candidate is refused when it, or any of its measure names, is reserved.
    if (FigureNameReserved(candidate, reserved, scope.State)) continue;
    if (linked && others.Find(candidate)) continue;
    // Each accepted n is larger than the one before, so the names are distinct without being added
    // to taken. With "P1" and "P3" used and count 2, the result is "P2", "P4".
    out.append(candidate);
    if (out.size() == count) return out;
  }
}

bool ValidateAllNames(bool showMessages, const FormulaGrid& rows, const NamingScope& scope) {
  QHash<QString, int> figureNames;
  // Counting trimmed names finds duplicates in one pass. The first figure of a duplicated name
  // already fails, and the message quotes that name.
  for (const stFigure& f : scope.Figures) ++figureNames[f.Name.trimmed()];
  QSet<QString> rowNames;
  for (const QStringList& row : rows) rowNames.insert(row.value(0).trimmed());
  const QSet<QString> reserved = ReservedNames(scope.Link);
  OtherSchemeNames local;
  // Every check below shares this scope and its one OtherSchemeNames object, instead of each
  // reading the folder anew as a null cache would.
  const NamingScope shared{scope.Figures, scope.State, scope.Link, scope.Others ? scope.Others : &local};

  for (const stFigure& f : scope.Figures) {
    const QString name = f.Name.trimmed();
    if (name.isEmpty()) {
      Tell(showMessages, scope, kNoFigureName);
      return false;
    }
    if (figureNames.value(name) > 1) {
      Tell(showMessages, scope, QStringLiteral("Имя фигуры \"") + name + QStringLiteral("\" уже используется!"));
      return false;
    }
    if (rowNames.contains(name)) {
      Tell(showMessages, scope, kFigureNameIsFormula);
      return false;
    }
    if (FigureNameReserved(name, reserved, scope.State)) {
      Tell(showMessages, scope, kFigureNameInSmeta);
      return false;
    }
    // Passes the untrimmed name, as RenameFigure does.
    if (UsedInOtherSchemes(f.Name, showMessages, shared)) return false;
  }
  // Formula names are checked only after every figure name has passed, each with the shared scope.
  for (int i = 0; i < rows.size(); ++i)
    if (!CheckFormulaName(rows, i, showMessages, shared)) return false;
  return true;
}

}  // namespace korvan
