#include "formula/ExchangeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "formula/FigureMeasures.h"
#include "formula/FormulaTable.h"
#include "formula/NameSubstitution.h"
#include "formula/SubstitutionTable.h"
#include "support/Cp1251.h"
#include "support/IniValues.h"
#include "support/Prompter.h"
#include "support/ZString.h"

namespace korvan {
namespace {

const QString kSection = QStringLiteral("Formula");

QString Numbered(const char* key, int n) { return QLatin1String(key) + QString::number(n); }

// How tightly the engine binds: a level per operator, loosest first. A text with no operator of
// its own outside parentheses is one operand.
enum Binding : int { kNone = 0, kSum = 1, kProduct = 2, kPower = 3, kOperand = 4 };

constexpr bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
constexpr bool IsOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^'; }

Binding OperatorBinding(QChar c) {
  switch (c.unicode()) {
    case u'+': case u'-': return kSum;
    case u'*': case u'/': return kProduct;
    case u'^': return kPower;
    default: return kNone;
  }
}

// A row's formula text as an operand of the text it goes into.
struct Shape {
  Binding binding = kOperand;  // its loosest operator outside parentheses
  bool signFirst = false;      // it starts with a sign
};

// Signs are told from operators as the engine tells them: a + or - at the start, after "(" or
// after another operator is a sign. Unbalanced parentheses leave the text's own reading open, so
// such a text counts as the loosest.
Shape ShapeOf(QStringView text) {
  Shape s;
  int depth = 0;
  QChar prev;  // the last character that is not blank
  bool atStart = true;  // a NUL is a character like any other, so prev cannot tell the start
  for (const QChar c : text) {
    if (IsBlank(c)) continue;
    if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      if (--depth < 0) return Shape{kNone, false};
    } else if (depth == 0 && IsOperator(c)) {
      const bool sign = (c == u'+' || c == u'-') && (atStart || IsOperator(prev));
      if (sign && atStart) s.signFirst = true;
      if (!sign) s.binding = std::min(s.binding, OperatorBinding(c));
    }
    prev = c;
    atStart = false;
  }
  if (depth != 0) return Shape{kNone, false};
  return s;
}

// What a text inserted at [begin, end) of a text meets on either side: the binding of the operator
// before it (kNone at the start, after "(" or anything that is no operator) or a sign; the binding
// of the operator after it (kNone at the end, before ")" or anything else). at(k) is the text's
// character k, size its length.
struct Neighbours {
  Binding left = kNone;
  bool leftSign = false;
  Binding right = kNone;
};

template <typename At>
Neighbours NeighboursOf(const At& at, qsizetype size, qsizetype begin, qsizetype end) {
  Neighbours n;
  qsizetype k = begin - 1;
  while (k >= 0 && IsBlank(at(k))) --k;
  if (k >= 0 && IsOperator(at(k))) {
    qsizetype j = k - 1;
    while (j >= 0 && IsBlank(at(j))) --j;
    if ((at(k) == u'+' || at(k) == u'-') && (j < 0 || at(j) == u'(' || IsOperator(at(j))))
      n.leftSign = true;
    else
      n.left = OperatorBinding(at(k));
  }
  k = end;
  while (k < size && IsBlank(at(k))) ++k;
  if (k < size) n.right = OperatorBinding(at(k));
  return n;
}

// Whether the engine would read an inserted text other than as one operand in its place. Every
// operator is left-associative, the power included, so an operator on the left must bind looser
// than the text's own and one on the right no tighter. A sign binds tighter than any operator, so
// after one only a lone operand without a sign of its own goes in bare. When nothing is needed the
// text reads exactly as the same operations in the same order, and gives the same value.
bool NeedsParentheses(const Shape& text, const Neighbours& around) {
  if (around.leftSign) return text.binding != kOperand || text.signFirst;
  if (around.left == kNone && around.right == kNone) return false;
  return text.binding <= around.left || text.binding < around.right;
}

// A row's formula text, and the same in parentheses for the places where it needs them. Added
// parentheses could form the row's name anew only when the name holds one, and its expansion would
// then never end: such a row's text always goes in bare. (Without one, a parenthesis beside a
// name only stops it from being whole.)
struct Body {
  QString bare;
  QString wrapped;
  Shape shape;
  bool mayWrap;
  Body(const QString& name, const QString& text)
      : bare(text),
        wrapped(QLatin1Char('(') + text + QLatin1Char(')')),
        shape(ShapeOf(text)),
        mayWrap(!name.contains(QLatin1Char('(')) && !name.contains(QLatin1Char(')'))) {}
  template <typename At>
  const QString& For(const At& at, qsizetype size, qsizetype begin, qsizetype end) const {
    return mayWrap && NeedsParentheses(shape, NeighboursOf(at, size, begin, end)) ? wrapped : bare;
  }
};

// Replaces the first whole occurrence of name by body, again and again, each time searching the
// text anew, until none is left or the text would grow beyond the cap. body must not hold name as
// a whole occurrence (the loop would never end). A new occurrence can only arise where an insertion
// meets the text around it, so the search resumes a name's length before the last insertion: the
// text is kept as a rewritten front (out) and an untouched back (src from restAt), and each step
// costs the length of the insertion plus the distance to the next occurrence.
QString ExpandRow(const QString& src, const QString& name, const Body& bodies) {
  const qsizetype n = name.size();
  QString out;
  qsizetype restAt = 0;
  qsizetype from = 0;  // no whole occurrence starts before it
  const auto total = [&] { return out.size() + src.size() - restAt; };
  const auto at = [&](qsizetype k) { return k < out.size() ? out[k] : src[restAt + k - out.size()]; };
  const auto whole = [&](qsizetype q) {
    return (q == 0 || IsSeparatorBefore(at(q - 1))) && (q + n == total() || IsSeparatorAfter(at(q + n)));
  };
  for (qsizetype steps = 0; steps < kMaxExpandedFormulaLength; ++steps) {
    qsizetype q = -1;
    if (from < out.size()) {
      // Occurrences starting in the rewritten front: it ends at most a body and a name behind from.
      const QString window = out.mid(from) + src.mid(restAt, n);
      for (qsizetype i = window.indexOf(name); i >= 0 && from + i < out.size(); i = window.indexOf(name, i + 1))
        if (whole(from + i)) {
          q = from + i;
          break;
        }
    }
    if (q < 0) {
      const QStringView rest = QStringView(src).mid(restAt);
      for (qsizetype r = rest.indexOf(name, std::max<qsizetype>(0, from - out.size())); r >= 0;
           r = rest.indexOf(name, r + 1))
        if (whole(out.size() + r)) {
          q = out.size() + r;
          break;
        }
    }
    if (q < 0) break;
    const QString& body = bodies.For(at, total(), q, q + n);
    if (total() - n + body.size() > kMaxExpandedFormulaLength) break;
    if (q + n <= out.size()) {
      out.replace(q, n, body);
    } else {
      const qsizetype kept = std::min(q, out.size());
      const qsizetype consumed = q + n - out.size();  // characters of the back up to the name's end
      out.truncate(kept);
      if (q > kept) out.append(QStringView(src).mid(restAt, q - kept));
      restAt += consumed;
      out.append(body);
    }
    from = std::max<qsizetype>(0, q - n);
  }
  out.append(QStringView(src).mid(restAt));
  return out;
}

// Every whole occurrence of name replaced once, as ReplaceWholeName scans, each by the body its
// place needs.
QString ReplaceEachOnce(const QString& text, const QString& name, const Body& bodies) {
  const qsizetype n = name.size();
  QString out;
  qsizetype copied = 0;
  for (qsizetype q = text.indexOf(name); q >= 0;) {
    const bool beforeOk = q > copied ? IsSeparatorBefore(text[q - 1]) : out.isEmpty() || IsSeparatorBefore(out.back());
    const bool afterOk = q + n == text.size() || IsSeparatorAfter(text[q + n]);
    if (!beforeOk || !afterOk) {
      q = text.indexOf(name, q + 1);
      continue;
    }
    out.append(QStringView(text).mid(copied, q - copied));
    const qsizetype front = out.size();
    // Before the name the text as rewritten so far, after it the text as it was.
    const auto at = [&](qsizetype k) { return k < front ? out[k] : text[k - front + q]; };
    out.append(bodies.For(at, front + text.size() - q, front, front + n));
    copied = q + n;
    q = text.indexOf(name, copied);
  }
  out.append(QStringView(text).mid(copied));
  return out;
}

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString OrZero(const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; }

}  // namespace

void ReadExchangeDocument(const IniDocument& doc, EstimateLink& link) {
  link.SmetaNormaFormula.clear();
  ReadIniString(doc, kSection, QStringLiteral("FormulaNorma"), link.SmetaNormaFormula);
  int count = 0;
  ReadIniInt(doc, kSection, QStringLiteral("FormulaCount"), count);
  count = std::clamp(count, 0, kMaxExchangeEntries);
  link.SmetaFormulas.assign(static_cast<size_t>(count), stFormula{});
  if (count == 0) return;

  // The numbered keys are taken in one walk over the section, in the order they are stored (each
  // read then costs one step): a lookup of every key of every entry walked the section each time.
  // A key counts when a lookup of "<prefix><n>" would find it: the same letters in either case,
  // n written without leading zeros; of two such keys the first one counts.
  enum Field { Vid, ShemaName, Name, Value, kFields };
  static const QString kPrefixes[kFields] = {QStringLiteral("formulavid_"), QStringLiteral("formulashemaname_"),
                                             QStringLiteral("formulaname_"), QStringLiteral("formulavalue_")};
  std::vector<std::uint8_t> seen(static_cast<size_t>(count), 0);
  doc.Section(kSection).ForEachKey([&](QStringView key, QStringView value) {
    const QString folded = cp1251::ToLower(key.toString());
    for (int field = 0; field < kFields; ++field) {
      if (!folded.startsWith(kPrefixes[field])) continue;
      const QStringView digits = QStringView(folded).sliced(kPrefixes[field].size());
      if (digits.isEmpty() || digits.size() > 6 || digits[0] == u'0' ||
          !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        continue;
      const int n = digits.toInt();
      const std::uint8_t bit = std::uint8_t(1u << field);
      if (n > count || (seen[static_cast<size_t>(n - 1)] & bit)) continue;
      seen[static_cast<size_t>(n - 1)] |= bit;
      stFormula& e = link.SmetaFormulas[static_cast<size_t>(n - 1)];
      switch (field) {
        case Vid:
          if (const std::optional<int> vid = ParseIniInt(value)) e.Vid = static_cast<std::uint8_t>(*vid & 0xFF);
          break;
        case ShemaName: e.ShemaName = value.left(kIniStringLimit).toString(); break;
        case Name: e.Name = value.left(kIniStringLimit).toString(); break;
        case Value: e.Value = value.left(kIniStringLimit).toString(); break;
        default: break;
      }
    }
  });
}

bool ReadExchangeFile(const QString& path, EstimateLink& link, QString* reason) {
  IniDocument doc;
  const bool read = doc.LoadFile(path, reason);
  if (!read) doc.Clear();
  ReadExchangeDocument(doc, link);
  return read;
}

QString ExpandFormulaNames(const QString& input, const FormulaGrid& rows) {
  QString text = input;
  // A row holding its own name keeps it in every copy: it is expanded in the first pass only.
  std::vector<char> selfHolding(static_cast<size_t>(rows.size()), 0);
  // A chain of uses is at most as long as the table; a pass that changes nothing ends it early.
  for (qsizetype pass = 0; pass <= rows.size(); ++pass) {
    bool changed = false;
    for (qsizetype r = 0; r < rows.size(); ++r) {
      const QString name = rows[r].value(0).trimmed();
      if (name.isEmpty() || (pass > 0 && selfHolding[static_cast<size_t>(r)])) continue;
      if (FindWholeName(text, name) == 0) continue;
      const Body body(name, rows[r].value(1).trimmed());
      QString expanded;
      if (FindWholeName(body.bare, name) > 0) {
        // Every insertion would bring the name back and the loop below would never end.
        selfHolding[static_cast<size_t>(r)] = 1;
        expanded = ReplaceEachOnce(text, name, body);
        if (expanded.size() > kMaxExpandedFormulaLength) continue;
      } else {
        // The step bound only matters for names holding separators whose insertions keep
        // re-forming them without growing the text.
        expanded = ExpandRow(text, name, body);
      }
      if (expanded != text) changed = true;
      text = std::move(expanded);
    }
    if (!changed || text.size() >= kMaxExpandedFormulaLength) break;
  }
  return text;
}

bool BuildExchangeDocument(IniDocument& doc, const QString& text, const std::vector<stFigure>& figures,
                           const FormulaGrid& rows, const EditorState& state, const EstimateLink& link) {
  bool ok = true;
  const QString expanded = ExpandFormulaNames(text, rows);
  ok = doc.SetValue(kSection, QStringLiteral("FormulaStr"), expanded) && ok;

  const QString fileName = FileNamePart(state.ShemaFile);
  const QString shema = cp1251::ToLower(fileName.trimmed());

  // The measures of every named figure, in figure order, and which of them the text uses.
  SubstitutionTable measures;
  std::vector<QString> values;
  for (const stFigure& f : figures) {
    if (f.Name.trimmed().isEmpty()) continue;
    measures.Add(AreaName(f.Name, state), QString());
    values.push_back(OrZero(AreaText(f, state)));
    measures.Add(PerimeterName(f.Name, state), QString());
    values.push_back(OrZero(PerimeterText(f, state)));
    measures.Add(LengthName(f.Name, state), QString());
    values.push_back(OrZero(std::isfinite(f.Width) ? ZString::FormatNumber(f.Width) : FormatValue(f.Width, 0)));
    measures.Add(HeightName(f.Name, state), QString());
    values.push_back(OrZero(std::isfinite(f.Height) ? ZString::FormatNumber(f.Height) : FormatValue(f.Height, 0)));
  }
  std::vector<char> used(values.size(), 0);
  for (const int i : measures.Occurring(expanded)) used[static_cast<size_t>(i)] = 1;
  QSet<QString> listedForThisScheme;
  for (const stFormula& e : link.SmetaFormulas)
    if (cp1251::ToLower(e.ShemaName.trimmed()) == shema) listedForThisScheme.insert(e.Name);

  int k = 0;
  for (int i = 0; i < measures.Size(); ++i) {
    const QString& name = measures.Name(i);
    QString schemeName;
    if (used[static_cast<size_t>(i)])
      schemeName = fileName;
    else if (listedForThisScheme.contains(name))
      schemeName = shema;
    else
      continue;
    ++k;
    ok = doc.SetValue(kSection, Numbered("FormulaShemaName_", k), schemeName) && ok;
    ok = doc.SetValue(kSection, Numbered("FormulaName_", k), name) && ok;
    ok = doc.SetValue(kSection, Numbered("FormulaValue_", k), values[static_cast<size_t>(i)]) && ok;
  }
  ok = WriteIniInt(doc, kSection, QStringLiteral("FormulaCount"), k) && ok;
  return ok;
}

bool WriteExchangeFile(const QString& path, const QString& text, const std::vector<stFigure>& figures,
                       const FormulaGrid& rows, const EditorState& state, const EstimateLink& link) {
  if (path.trimmed().isEmpty()) return true;
  IniDocument doc;
  if (!doc.LoadFile(path)) return false;
  if (!BuildExchangeDocument(doc, text, figures, rows, state, link)) return false;
  return doc.SaveFile(path);
}

SendResult SendToSmeta(int column, int index, const FormulaGrid& rows, const NamingScope& scope, bool hasChanges,
                       const std::function<bool()>& saveScheme) {
  if (!ValidateAllNames(true, rows, scope)) return SendResult::Refused;
  const QString& path = scope.Link.SmetaFileArg;
  if (!path.isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
  if (hasChanges) {
    if (!CurrentPrompter().Confirm(scope.State.Title, QStringLiteral("Сохранить схему?")))
      return SendResult::NotSaved;
    if (!saveScheme || !saveScheme()) return SendResult::SaveFailed;
  }
  if (!WriteExchangeFile(path, RowCell(rows, index, column), scope.Figures, rows, scope.State, scope.Link))
    return SendResult::WriteFailed;
  return SendResult::Sent;
}

}  // namespace korvan
