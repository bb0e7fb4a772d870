#pragma once
// Name substitution and table recalculation read word for word from the rules, with no index and
// no shortcut: every pair is applied to the whole text, one after another. The fast table is held
// to these results by the differential tests.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

#include "formula/CFormula.h"
#include "formula/FigureMeasures.h"
#include "model/EditorState.h"
#include "model/Figure.h"
#include "model/Scene.h"
#include "support/ZString.h"

namespace korvan::literal {

struct Entry {
  QString name;
  QString value;
};

inline bool SepBefore(QChar c) { return QStringLiteral(" (*+-/^").contains(c); }
inline bool SepAfter(QChar c) { return QStringLiteral(" )*+-/^").contains(c); }

// 1-based position of the first whole occurrence, 0 for none.
inline int FindWhole(const QString& text, const QString& name) {
  if (name.isEmpty()) return 0;
  for (int q = 0; q + name.size() <= text.size(); ++q) {
    if (text.mid(q, name.size()) != name) continue;
    const bool before = q == 0 || SepBefore(text[q - 1]);
    const bool after = q + name.size() == text.size() || SepAfter(text[q + name.size()]);
    if (before && after) return q + 1;
  }
  return 0;
}

// Scans the text as it changes: after a replacement on behind the value, after a miss one further.
inline QString ReplaceWhole(QString text, const QString& name, const QString& value) {
  if (name.isEmpty()) return text;
  int q = 0;
  while (q + name.size() <= text.size()) {
    if (text.mid(q, name.size()) == name) {
      const bool before = q == 0 || SepBefore(text[q - 1]);
      const bool after = q + name.size() == text.size() || SepAfter(text[q + name.size()]);
      if (before && after) {
        text = text.left(q) + value + text.mid(q + name.size());
        q += value.size();
        continue;
      }
    }
    ++q;
  }
  return text;
}

inline QString SubstituteList(QString text, const std::vector<Entry>& list) {
  for (const Entry& e : list) {
    if (FindWhole(e.value, e.name) > 0) continue;
    text = ReplaceWhole(text, e.name, e.value);
  }
  return text;
}

inline QString SubstituteNames(const QString& text, const std::vector<Entry>& list) {
  std::vector<Entry> copy = list;
  for (size_t i = 0; i < copy.size(); ++i) copy[i].value = SubstituteList(copy[i].value, copy);
  return SubstituteList(text, copy);
}

inline QString Zero(const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; }

inline QString ReplaceAllNames(QString text, const std::vector<stFigure>& figures, const FormulaGrid& rows,
                               const EditorState& st) {
  for (const stFigure& f : figures) {
    if (f.Name.trimmed().isEmpty()) continue;
    const std::vector<Entry> list{
        {f.Name + st.AreaSuffix, Zero(AreaText(f, st))},
        {f.Name + st.PerimetrSuffix, Zero(PerimeterText(f, st))},
        {f.Name + st.LengthSuffix, Zero(ZString::FormatNumber(f.Width))},
        {f.Name + st.HeightSuffix, Zero(ZString::FormatNumber(f.Height))},
    };
    text = SubstituteNames(text, list);
  }
  for (const QStringList& row : rows) {
    const QString name = row.value(0).trimmed();
    if (name.isEmpty()) continue;
    text = SubstituteNames(text, {{name, Zero(row.value(2).trimmed())}});
  }
  return text;
}

// Rows in dependency order, the plain way. Row i uses row j when j is the first row of its trimmed
// name and that name occurs whole in i's formula once the measure names are replaced. A row that
// reaches a row lying on a cycle of uses is emptied; the others are computed when a depth-first
// walk (roots and uses in table order) finishes them; failures give 0.
inline void RecalculateAll(FormulaGrid& rows, const std::vector<stFigure>& figures, const EditorState& st) {
  const int n = static_cast<int>(rows.size());
  for (QStringList& row : rows)
    while (row.size() < 3) row.append(QString());
  std::vector<std::vector<int>> uses(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (rows[i][1].trimmed().isEmpty()) continue;
    const QString text = literal::ReplaceAllNames(rows[i][1], figures, FormulaGrid{}, st);
    for (int j = 0; j < n; ++j) {
      const QString name = rows[j][0].trimmed();
      bool first = true;
      for (int k = 0; k < j; ++k) first = first && rows[k][0].trimmed() != name;
      if (first && FindWhole(text, name) > 0) uses[static_cast<size_t>(i)].push_back(j);
    }
  }
  // reach[i][j]: j can be reached from i over one use or more.
  std::vector<std::vector<bool>> reach(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n), false));
  for (int i = 0; i < n; ++i)
    for (int j : uses[static_cast<size_t>(i)]) reach[static_cast<size_t>(i)][static_cast<size_t>(j)] = true;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (reach[i][k] && reach[k][j]) reach[i][j] = true;
  std::vector<bool> refused(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if ((i == j || reach[i][j]) && reach[j][j]) refused[static_cast<size_t>(i)] = true;
  for (int i = 0; i < n; ++i)
    if (refused[static_cast<size_t>(i)]) rows[i][2] = QString();

  std::vector<bool> visited(static_cast<size_t>(n), false);
  std::function<void(int)> walk = [&](int i) {
    visited[static_cast<size_t>(i)] = true;
    for (int j : uses[static_cast<size_t>(i)])
      if (!visited[static_cast<size_t>(j)]) walk(j);
    if (refused[static_cast<size_t>(i)]) return;
    double value = 0;
    const QString formula = rows[i][1];
    if (!formula.trimmed().isEmpty()) {
      CFormula engine;
      if (engine.Calculate(literal::ReplaceAllNames(formula, figures, rows, st).trimmed())) value = engine.GetResult();
    }
    rows[i][2] = FormatValue(value, st.FormulaZnak);
  };
  for (int i = 0; i < n; ++i)
    if (!visited[static_cast<size_t>(i)]) walk(i);
}

// Whether body, put in place of the len characters at q of text, needs parentheses, read plainly
// from the engine's rules on the texts without their blanks: an operator before it must bind looser
// than the body's loosest operator outside parentheses and one after it no tighter; after a sign
// only a lone operand without a sign goes in bare; a body with unbalanced parentheses counts as
// looser than any operator.
inline bool NeedsParentheses(const QString& text, int q, int len, const QString& body) {
  const auto strip = [](const QString& s) {
    QString out;
    for (QChar c : s)
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') out += c;
    return out;
  };
  const auto isOp = [](QChar c) { return QStringLiteral("+-*/^").contains(c); };
  const auto level = [](QChar c) { return c == u'^' ? 3 : c == u'*' || c == u'/' ? 2 : c == u'+' || c == u'-' ? 1 : 0; };
  const QString before = strip(text.left(q)), after = strip(text.mid(q + len)), b = strip(body);
  int loosest = 4, depth = 0;
  bool unbalanced = false;
  for (int i = 0; i < b.size(); ++i) {
    if (b[i] == u'(') {
      ++depth;
    } else if (b[i] == u')') {
      unbalanced = unbalanced || --depth < 0;
    } else if (depth == 0 && isOp(b[i])) {
      const bool sign = (b[i] == u'+' || b[i] == u'-') && (i == 0 || isOp(b[i - 1]));
      if (!sign) loosest = std::min(loosest, level(b[i]));
    }
  }
  if (unbalanced || depth != 0) loosest = 0;
  const bool signFirst = loosest != 0 && !b.isEmpty() && (b[0] == u'+' || b[0] == u'-');
  const QChar l = before.isEmpty() ? QChar() : before.back();
  const bool leftSign = (l == u'+' || l == u'-') &&
                        (before.size() == 1 || before[before.size() - 2] == u'(' || isOp(before[before.size() - 2]));
  if (leftSign) return loosest != 4 || signFirst;
  const int left = isOp(l) ? level(l) : 0;
  const int right = after.isEmpty() ? 0 : level(after[0]);
  if (left == 0 && right == 0) return false;
  return loosest <= left || loosest < right;
}

// Formula names expanded row by row, each time searching the whole text from its start, in passes
// until none is left. A row whose text holds its own name is expanded once per occurrence (the rule
// never ends there). Each
// insertion is parenthesized where NeedsParentheses says so, or everywhere with everyInsertion,
// except for a row whose name holds a parenthesis.
inline QString ExpandFormulaNames(QString text, const FormulaGrid& rows, int maxSteps = 100000,
                                  bool everyInsertion = false) {
  // Passes over the rows until one changes nothing (at most one per row and one more); a row whose
  // text holds its own name is expanded in the pass where it first occurs only.
  std::vector<bool> selfHolding(static_cast<size_t>(rows.size()), false);
  for (qsizetype pass = 0; pass <= rows.size(); ++pass) {
    const QString before = text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
      const QStringList& row = rows[r];
      const QString name = row.value(0).trimmed(), body = row.value(1).trimmed();
      if (name.isEmpty() || selfHolding[static_cast<size_t>(r)]) continue;
      const bool mayWrap = !name.contains(u'(') && !name.contains(u')');
      const auto insertion = [&](int q) {
        return mayWrap && (everyInsertion || NeedsParentheses(text, q, name.size(), body))
                   ? QStringLiteral("(") + body + u')'
                   : body;
      };
      if (FindWhole(body, name) > 0) {
        if (FindWhole(text, name) == 0) continue;
        selfHolding[static_cast<size_t>(r)] = true;
        // As ReplaceWhole scans.
        int q = 0;
        while (q + name.size() <= text.size()) {
          if (text.mid(q, name.size()) == name && (q == 0 || SepBefore(text[q - 1])) &&
              (q + name.size() == text.size() || SepAfter(text[q + name.size()]))) {
            const QString value = insertion(q);
            text = text.left(q) + value + text.mid(q + name.size());
            q += value.size();
            continue;
          }
          ++q;
        }
        continue;
      }
      for (int step = 0; step < maxSteps; ++step) {
        const int p = FindWhole(text, name);
        if (p == 0) break;
        text = text.left(p - 1) + insertion(p - 1) + text.mid(p - 1 + name.size());
      }
    }
    if (text == before) break;
  }
  return text;
}

}  // namespace korvan::literal
