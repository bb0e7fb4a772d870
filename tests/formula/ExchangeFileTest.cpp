// The exchange file: reading the estimate program's list, expanding formula names, writing the text
// with the measures it uses, sending a cell, and files that are missing, damaged or absurd.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/QtPrinters.h"
#include "formula/FormulaFixtures.h"
#include "common/ScriptedPrompter.h"
#include "formula/CFormula.h"
#include "formula/ExchangeFile.h"
#include "formula/FigureMeasures.h"
#include "formula/FormulaTable.h"
#include "formula/LiteralSubstitution.h"
#include "support/Cp1251.h"
#include "support/IniDocument.h"
#include "support/IniValues.h"

namespace korvan {
namespace {

using test::Figure;
using test::Rows;
using test::U;

using test::ScriptedPrompter;

// Tests the exchange file shared with the estimate program. ReadExchangeFile and
// ReadExchangeDocument parse its [Formula] section into an EstimateLink, and ExpandFormulaNames
// replaces formula-row names in a text with their bodies. WriteExchangeFile writes the expanded
// text with the figure measures it uses, and SendToSmeta combines the name check, the save
// question and that write. Files are produced as Windows-1251 bytes with CRLF line ends by Cp and
// read back in file order by FormulaSection. Randomised tests use fixed seeds and compare the
// one-pass reader with key-by-key lookups, and the expander with the literal::ExpandFormulaNames
// reference.
QByteArray Cp(const char* utf8) {
  QString text = U(utf8);
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  QByteArray out;
  EXPECT_TRUE(cp1251::Encode(text, out));
  return out;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed open stops the helper through ASSERT and writes nothing; an existing file is
  // truncated first.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // A missing or unreadable file reads as empty bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The section as "key=value" lines in file order.
QStringList FormulaSection(const QString& path) {
  IniDocument doc;
  // A load failure is flagged, but whatever keys were read are still returned.
  EXPECT_TRUE(doc.LoadFile(path));
  QStringList out;
  for (const QString& k : doc.KeyNames(QStringLiteral("Formula")))
    out.append(k + u'=' + doc.Value(QStringLiteral("Formula"), k).value_or(QString()));
  return out;
}

TEST(ReadExchangeFile, EntriesInFileOrderWithTheLowByteOfVid) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("e.ini"));
  // Vid keeps the low byte: 256 gives 0, 259 gives 3 and -1 gives 255. FormulaName_5 lies beyond
  // FormulaCount=4 and is ignored.
  WriteBytes(path, Cp("[Formula]\nFormulaNorma=Стена_Площадь*1.2\nFormulaCount=4\n"
                      "FormulaVid_1=0\nFormulaShemaName_1=Кухня.kvn\nFormulaName_1=Стена_Площадь\nFormulaValue_1=12.5\n"
                      "FormulaVid_2=256\nFormulaName_2=Резерв\n"
                      "FormulaVid_3=259\nFormulaShemaName_3=x\n"
                      "FormulaVid_4=-1\nFormulaValue_4=abc\n"
                      "FormulaName_5=Лишняя\n"));
  EstimateLink link;
  link.SmetaFileArg = path;
  // The stale entry is replaced by what the file holds, not added to.
  link.SmetaFormulas = {stFormula{9, {}, QStringLiteral("старое"), {}}};
  ReadExchangeFile(path, link);
  EXPECT_EQ(link.SmetaFileArg, path);
  EXPECT_EQ(link.SmetaNormaFormula, QStringLiteral("Стена_Площадь*1.2"));
  // Keys missing from an entry leave its strings empty.
  const FormulaList expected{
      stFormula{0, QStringLiteral("Кухня.kvn"), QStringLiteral("Стена_Площадь"), QStringLiteral("12.5")},
      stFormula{0, QString(), QStringLiteral("Резерв"), QString()},
      stFormula{3, QStringLiteral("x"), QString(), QString()},
      stFormula{255, QString(), QString(), QStringLiteral("abc")},
  };
  EXPECT_EQ(link.SmetaFormulas, expected);
}

TEST(ReadExchangeFile, KeysMatchInAnyCaseAndMissingEntriesAreEmpty) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("e.ini"));
  // Section and key names match in any case, and blanks around a key and its value are trimmed.
  // FormulaValue_007 and FormulaName_60 fall outside entries 1..6, so the result is six entries
  // with only Vid 7 in the second and the name in the third.
  WriteBytes(path, Cp("[formula]\nformulacount=6\n FORMULANAME_3 = Третья \nFormulaVid_2=7\nFormulaValue_007=нет\n"
                      "FormulaName_60=вне\n"));
  EstimateLink link;
  ReadExchangeFile(path, link);
  FormulaList expected(6);
  expected[1].Vid = 7;
  expected[2].Name = QStringLiteral("Третья");
  EXPECT_EQ(link.SmetaFormulas, expected);
}

// The one walk over the section reads what looking up every key of every entry reads, whatever the
// order, case, duplicates and odd numbers of the keys.
TEST(ReadExchangeFile, OneWalkReadsWhatEachLookupReads) {
  // Mixed-case and misspelt prefixes, numbers with leading zeros, signs, trailing letters, empty
  // or beyond 32 bits, and values that are quoted, signed, hex-like or empty.
  const char* prefixes[] = {"FormulaVid_", "FormulaShemaName_", "FormulaName_", "FormulaValue_", "formulaname_",
                            "FORMULAVALUE_", "FormulaNam_", "Formula_"};
  const char* numbers[] = {"1", "2", "3", "5", "07", "0", "12", "+2", "2a", "", "99999999999", "4"};
  const char* values[] = {"x", " Стена_Площадь ", "\"в кавычках\"", "258", "-1", "$1F", "", "Окно"};
  std::mt19937 rng(5);
  const auto pick = [&](auto& pool) { return pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]; };
  // 300 random sections, each with a count of 0..6 and 0..30 random key lines, so duplicates and
  // keys for unlisted entries are common.
  for (int round = 0; round < 300; ++round) {
    QByteArray text = "[Formula]\r\nFormulaCount=" + QByteArray::number(std::uniform_int_distribution<int>(0, 6)(rng)) +
                      "\r\n";
    for (int k = std::uniform_int_distribution<int>(0, 30)(rng); k > 0; --k)
      text += QByteArray(pick(prefixes)) + pick(numbers) + '=' + Cp(pick(values)) + "\r\n";
    IniDocument doc;
    doc.Parse(text);
    EstimateLink link;
    ReadExchangeDocument(doc, link);
    // Each entry as a lookup of its four keys finds it.
    int count = 0;
    // The expected entries are built by looking up each entry's four keys on their own; a missing
    // or unreadable count leaves 0.
    ReadIniInt(doc, u"Formula", u"FormulaCount", count);
    // A negative count gives no entries.
    ASSERT_EQ(link.SmetaFormulas.size(), static_cast<size_t>(std::max(count, 0))) << text.toStdString();
    for (int n = 1; n <= count; ++n) {
      stFormula e;
      int vid = 0;
      ReadIniInt(doc, u"Formula", QStringLiteral("FormulaVid_%1").arg(n), vid);
      e.Vid = static_cast<std::uint8_t>(vid & 0xFF);
      ReadIniString(doc, u"Formula", QStringLiteral("FormulaShemaName_%1").arg(n), e.ShemaName);
      ReadIniString(doc, u"Formula", QStringLiteral("FormulaName_%1").arg(n), e.Name);
      ReadIniString(doc, u"Formula", QStringLiteral("FormulaValue_%1").arg(n), e.Value);
      ASSERT_EQ(link.SmetaFormulas[static_cast<size_t>(n - 1)], e) << "entry " << n << " of\n" << text.toStdString();
    }
  }
}

TEST(ReadExchangeFile, MissingGarbageAndAbsurdFiles) {
  QTemporaryDir dir;
  struct Case {
    const char* what;
    QByteArray bytes;  // empty: no file at all
    size_t entries;
    const char* norma;
  };
  QByteArray every;
  // All 256 byte values, placed both before the section and after its count.
  for (int i = 0; i < 256; ++i) every.append(char(i));
  QByteArray noise;
  // 20000 bytes of pseudo-random noise computed from the index alone, so the case repeats exactly.
  for (int i = 0; i < 20000; ++i) noise.append(char((i * 2654435761u) >> 13));
  // A count of 2^31-1 with no entries is cut to kMaxExchangeEntries empty entries. A count beyond
  // 32 bits, a negative count or a count given as text gives none, though FormulaNorma is still
  // read. Keys outside [Formula] are not read.
  const Case cases[] = {
      {"missing", QByteArray(), 0, ""},
      {"every byte", every + "\r\n[Formula]\r\nFormulaCount=1\r\n" + every, 1, ""},
      {"noise", noise, 0, ""},
      {"count 2^31-1, no entries", Cp("[Formula]\nFormulaCount=2147483647\n"), size_t(kMaxExchangeEntries), ""},
      {"count beyond 32 bits", Cp("[Formula]\nFormulaCount=99999999999\nFormulaNorma=1\n"), 0, "1"},
      {"negative count", Cp("[Formula]\nFormulaCount=-3\nFormulaName_1=a\n"), 0, ""},
      {"count as text", Cp("[Formula]\nFormulaCount=много\n"), 0, ""},
      {"other section only", Cp("[Другое]\nFormulaCount=3\n"), 0, ""},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".ini"));
    // An empty byte array writes no file, which makes the missing-file case.
    if (!c.bytes.isEmpty()) WriteBytes(path, c.bytes);
    EstimateLink link;
    ReadExchangeFile(path, link);
    EXPECT_EQ(link.SmetaFormulas.size(), c.entries) << c.what;
    EXPECT_EQ(link.SmetaNormaFormula, U(c.norma)) << c.what;
    // Only the capped case has its entries checked to be empty; for the other cases the loop
    // breaks at once.
    for (const stFormula& e : link.SmetaFormulas) {
      if (c.entries != size_t(kMaxExchangeEntries)) break;
      ASSERT_EQ(e, stFormula{}) << c.what;
    }
  }
}

TEST(ExpandFormulaNames, EveryFormulaNameIsExpandedParenthesesWhereNeededAndSelfReferenceStops) {
  struct Case {
    const char* text;
    FormulaGrid rows;
    const char* result;
  };
  // "AB+A" replaces only the whole name A. A row name is trimmed, and a row with an empty name is
  // skipped, so A expands to its empty body.
  const Case cases[] = {
      // A name brought in by a later row's text is expanded too, wherever its row stands.
      {"B", Rows({{"A", "Стена_Площадь*2"}, {"B", "A+1"}}), "Стена_Площадь*2+1"},
      {"B", Rows({{"B", "A+1"}, {"A", "Стена_Площадь*2"}}), "Стена_Площадь*2+1"},
      {"B", Rows({{"A", "2+3"}, {"B", " A*2 "}}), "(2+3)*2"},
      {"A*B", Rows({{"A", "2+3"}, {"B", "A*2"}}), "(2+3)*((2+3)*2)"},
      {"C", Rows({{"A", "2+3"}, {"B", "A*2"}, {"C", "B+1"}}), "(2+3)*2+1"},
      {"AB+A", Rows({{"A", "1"}}), "AB+1"},
      {"A", Rows({{" A ", " 7 "}}), "7"},
      {"A", Rows({{"", "7"}, {"A", ""}}), ""},
      // Holding its own name, a row is expanded once per occurrence and the copies keep the name.
      {"A+A", Rows({{"A", "A+1"}}), "A+1+(A+1)"},
      {"A", Rows({{"A", "A"}}), "A"},
      {"A", Rows({{"A", "(A)"}, {"B", "A"}}), "(A)"},
      // An insertion that completes a name with the text around it is expanded again.
      {"a+b+b", Rows({{"a+b", "a"}}), "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandFormulaNames(U(c.text), c.rows), U(c.result)) << c.text;
}

// A NUL is an operand character like any other: the + after it is an operator, not a sign at the start.
TEST(ExpandFormulaNames, ANulCharacterIsNoStartOfTheText) {
  // The body "x", NUL, "+1" has a + at top level, so after "2*" it is wrapped in parentheses.
  const QString body = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("+1");
  EXPECT_EQ(ExpandFormulaNames(QStringLiteral("2*A"), FormulaGrid{QStringList{"A", body}}),
            QStringLiteral("2*(") + body + u')');
}

// The sent text, its measure names replaced by their values, computes what the editor shows for the
// row, and carries no more parentheses than needed.
TEST(ExpandFormulaNames, TheSentTextComputesTheRowsValue) {
  struct Case {
    FormulaGrid rows;  // the last row is sent
    const char* sent;
  };
  const Case cases[] = {
      {Rows({{"A", "2+3"}, {"B", "A*2"}}), "(2+3)*2"},
      {Rows({{"A", "2*3"}, {"B", "A+1"}}), "2*3+1"},
      {Rows({{"A", "1-2"}, {"B", "5-A"}}), "5-(1-2)"},
      {Rows({{"A", "1-2"}, {"B", "A-5"}}), "1-2-5"},
      {Rows({{"A", "8/4"}, {"B", "16/A"}}), "16/(8/4)"},
      {Rows({{"A", "8/4"}, {"B", "A/2"}}), "8/4/2"},
      {Rows({{"A", "3*2"}, {"B", "A^2"}}), "(3*2)^2"},
      {Rows({{"A", "3^2"}, {"B", "2^A"}}), "2^(3^2)"},  // the power binds from the left
      {Rows({{"A", "2^3"}, {"B", "A^2"}}), "2^3^2"},
      {Rows({{"A", "2^2"}, {"B", "-A"}}), "-(2^2)"},  // a sign binds tighter than the power
      {Rows({{"A", "2^2"}, {"B", "3*-A"}}), "3*-(2^2)"},
      {Rows({{"A", "-3"}, {"B", "2-A"}}), "2--3"},
      {Rows({{"A", "-3"}, {"B", "A^2"}}), "-3^2"},
      {Rows({{"A", "-3^2"}, {"B", "2*A"}}), "2*-3^2"},
      {Rows({{"A", "-2+1"}, {"B", "A*3"}}), "(-2+1)*3"},
      {Rows({{"A", "(1+2)"}, {"B", "A*3"}}), "(1+2)*3"},
      {Rows({{"A", "2 + 3"}, {"B", "A * 2"}}), "(2 + 3) * 2"},
      {Rows({{"A", "1+1"}, {"B", "(A)*2"}}), "(1+1)*2"},
      {Rows({{"A", "2+3"}, {"B", "A/A*A"}}), "(2+3)/(2+3)*(2+3)"},
      {Rows({{"A", "Стена_Длина+Стена_Высота"}, {"B", "A*Стена_Площадь"}}),
       "(Стена_Длина+Стена_Высота)*Стена_Площадь"},
      // A row brought in by an inserted text is expanded in its place too, when it comes later.
      {Rows({{"C", "B*2"}, {"B", "A+1"}, {"A", "1+1"}, {"D", "C-B"}}), "(1+1+1)*2-(1+1+1)"},
      {Rows({{"A", "2-1"}, {"B", "A-A"}}), "2-1-(2-1)"},
      {Rows({{"A", "2+3"}, {"B", "A*2"}, {"C", "B+1"}}), "(2+3)*2+1"},
      {Rows({{"A", "Стена_Длина"}, {"B", "A-1"}, {"C", "10-B"}, {"D", "C/B"}}), "(10-(Стена_Длина-1))/(Стена_Длина-1)"},
  };
  // The one figure, a 2 x 3 rectangle, supplies the measures that ReplaceAllNames puts in after
  // expansion.
  const std::vector<stFigure> figures{Figure("Стена", FigureKind::Rectangle, 2, 3)};
  for (const Case& c : cases) {
    EditorState st;
    FormulaGrid rows = c.rows;
    FormulaTableState table;
    // RecalculateAll fills each row's computed value into its third column, which is the value the
    // sent text must reproduce.
    RecalculateAll(rows, false, figures, st, table);
    const QStringList& row = rows.back();
    const QString sent = ExpandFormulaNames(row[1], rows);
    EXPECT_EQ(sent, U(c.sent));
    CFormula engine;
    ASSERT_TRUE(engine.Calculate(ReplaceAllNames(sent, figures, FormulaGrid{}, st))) << c.sent;
    // The expanded text, with its measures replaced and computed, must format to exactly the row's
    // shown value, so any parenthesis left out would change the number.
    EXPECT_EQ(FormatValue(engine.GetResult(), st.FormulaZnak), row[2]) << c.sent;
  }
}

// Over random texts, the parentheses added only where needed give the very value of parentheses
// around every insertion, whenever that one computes.
TEST(ExpandFormulaNames, ParenthesesWhereNeededComputeAsParenthesesEverywhere) {
  const char* names[] = {"A", "B", "C", "D"};
  const char* pieces[] = {"A", "B", "C", "D", "+", "-", "*", "/", "^", " ", "(", ")", "2", "3", "0.5", "-2"};
  std::mt19937 rng(17);
  auto piece = [&](auto& pool) {
    return QString::fromUtf8(pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]);
  };
  int computed = 0;
  // 20000 rounds of 1 to 4 random rows and a random text, seed 17.
  for (int round = 0; round < 20000; ++round) {
    FormulaGrid rows;
    for (int r = std::uniform_int_distribution<int>(1, 4)(rng); r > 0; --r) {
      QString body;
      for (int k = std::uniform_int_distribution<int>(1, 5)(rng); k > 0; --k) body += piece(pieces);
      rows.append(QStringList{piece(names), body});
    }
    QString text;
    for (int k = std::uniform_int_distribution<int>(1, 6)(rng); k > 0; --k) text += piece(pieces);
    CFormula everywhere;
    // The reference wraps every insertion in parentheses with a cap of 1000; rounds where that
    // text fails to compute are skipped.
    if (!everywhere.Calculate(literal::ExpandFormulaNames(text, rows, 1000, true))) continue;
    const QString sent = ExpandFormulaNames(text, rows);
    CFormula needed;
    ASSERT_TRUE(needed.Calculate(sent)) << "round " << round << ": " << sent.toStdString();
    const double a = everywhere.GetResult(), b = needed.GetResult();
    // Results must be equal, or both NaN, because NaN never compares equal to itself.
    ASSERT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << "round " << round << ": " << sent.toStdString();
    ++computed;
  }
  EXPECT_GT(computed, 1000);  // the texts are not all refused
}

TEST(ExpandFormulaNames, MatchesTheLiteralSearchFromTheStart) {
  // Names with separators in them, bodies that complete names with the text around them.
  const char* names[] = {"A", "B", "AB", "a+b", "-a-", "a b", "x", "(", "b+", "+a", "S2", ""};
  const char* pieces[] = {"A", "B", "a", "b", "+", "-", "*", " ", "(", ")", "x", "2", "S"};
  std::mt19937 rng(99);
  auto piece = [&](auto& pool) {
    return QString::fromUtf8(pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)]);
  };
  for (int round = 0; round < 4000; ++round) {
    FormulaGrid rows;
    for (int r = std::uniform_int_distribution<int>(1, 4)(rng); r > 0; --r) {
      QString body;
      for (int k = std::uniform_int_distribution<int>(0, 4)(rng); k > 0; --k) body += piece(pieces);
      rows.append(QStringList{piece(names), body});
    }
    QString text;
    // Texts mix whole names with single pieces, so names also arise from neighbouring pieces.
    for (int k = std::uniform_int_distribution<int>(0, 8)(rng); k > 0; --k)
      text += std::uniform_int_distribution<int>(0, 1)(rng) ? piece(names) : piece(pieces);
    ASSERT_EQ(ExpandFormulaNames(text, rows), literal::ExpandFormulaNames(text, rows))
        << "round " << round << " text \"" << text.toStdString() << "\"";
  }
}

TEST(ExpandFormulaNames, DoublingChainsStopAtTheCap) {
  FormulaGrid rows;
  rows.append(QStringList{QStringLiteral("R0"), QStringLiteral("1")});
  for (int i = 1; i <= 30; ++i)
    rows.append(QStringList{QStringLiteral("R%1").arg(i), QStringLiteral("R%1+R%1").arg(i - 1)});
  // Each row R_i is R_(i-1)+R_(i-1), so a full expansion of R30 would double 30 times.
  std::reverse(rows.begin(), rows.end());  // R30 first, so each row's text brings the next row's name
  const QString out = ExpandFormulaNames(QStringLiteral("R30"), rows);
  // The cap bounds the output, yet more than a quarter of it is filled, so expansion goes on up to
  // near the cap instead of stopping early.
  EXPECT_LE(out.size(), kMaxExpandedFormulaLength);
  EXPECT_GT(out.size(), kMaxExpandedFormulaLength / 4);
}

// A temporary scheme whose file name has a leading blank and an upper-case extension, so that
// trimming and case are exercised. It has four figures, one of them unnamed, and its exchange path
// is set as the link's file argument.
struct Scheme {
  QTemporaryDir dir;
  EditorState state;
  std::vector<stFigure> figures{Figure("Стена", FigureKind::Rectangle, 2, 3.25),
                                Figure("Окно", FigureKind::Ellipse, 1, 1), Figure("", FigureKind::Rectangle, 5, 5),
                                Figure("Линия", FigureKind::Line, 4, 0)};
  EstimateLink link;
  QString exchange;
  Scheme() {
    state.Title = QStringLiteral("Korvan");
    state.ShemaFolder = dir.path() + u'/';
    state.ShemaFile = state.ShemaFolder + QStringLiteral(" Кухня.KVN");
    exchange = dir.filePath(QStringLiteral("exchange.ini"));
    link.SmetaFileArg = exchange;
  }
};

TEST(WriteExchangeFile, TextMeasuresItUsesAndTheEstimatesOwn) {
  Scheme s;
  // The first entry names this scheme with other case and blanks and is written back. The second
  // names another scheme and is not.
  s.link.SmetaFormulas = {
      stFormula{1, QStringLiteral(" кухня.kvn "), QStringLiteral("Окно_Периметр"), QStringLiteral("old")},
      stFormula{1, QStringLiteral("Зал.kvn"), QStringLiteral("Стена_Высота"), QStringLiteral("old")},
      stFormula{1, QStringLiteral("кухня.kvn"), QStringLiteral("стена_длина"), QStringLiteral("old")},
  };
  // B's text brings in A from a later row, and the row with no name is skipped.
  const FormulaGrid rows = Rows({{"B", "A+1+Линия_Площадь"}, {"A", "Стена_Площадь*2"}, {"", "x"}});
  ASSERT_TRUE(WriteExchangeFile(s.exchange, QStringLiteral("B"), s.figures, rows, s.state, s.link));
  // The text's own measures come first in the order they appear, then the estimate's entries for
  // this scheme; Стена's area is 2 x 3.25 = 6.5 and the line's area is 0.
  const QStringList expected{
      QStringLiteral("FormulaStr=Стена_Площадь*2+1+Линия_Площадь"),
      QStringLiteral("FormulaShemaName_1=Кухня.KVN"),  // read back trimmed; the file has the blank
      QStringLiteral("FormulaName_1=Стена_Площадь"),
      QStringLiteral("FormulaValue_1=6.5"),
      // Not in the text, but listed by the estimate program for this scheme: written in lower case.
      QStringLiteral("FormulaShemaName_2=кухня.kvn"),
      QStringLiteral("FormulaName_2=Окно_Периметр"),
      QStringLiteral("FormulaValue_2=6.28"),
      QStringLiteral("FormulaShemaName_3=Кухня.KVN"),
      QStringLiteral("FormulaName_3=Линия_Площадь"),
      QStringLiteral("FormulaValue_3=0"),
      QStringLiteral("FormulaCount=3"),
  };
  EXPECT_EQ(FormulaSection(s.exchange), expected);
  // The scheme name is written as the path has it, blanks included.
  EXPECT_TRUE(ReadBytes(s.exchange).contains(Cp("\nFormulaShemaName_1= Кухня.KVN\n")));

  // A later write into the same file keeps the places of its keys and the numbered keys above k.
  ASSERT_TRUE(WriteExchangeFile(s.exchange, QStringLiteral("2+2"), s.figures, rows, s.state, s.link));
  const QStringList second = FormulaSection(s.exchange);
  EXPECT_EQ(second.first(), QStringLiteral("FormulaStr=2+2"));
  EXPECT_TRUE(second.contains(QStringLiteral("FormulaName_1=Окно_Периметр")));
  EXPECT_TRUE(second.contains(QStringLiteral("FormulaName_3=Линия_Площадь")));
  // The second text uses no measure, so the count is 1, yet FormulaCount stays at index 10 where
  // the first write put it, and entry 3 from that write survives.
  EXPECT_EQ(second.at(10), QStringLiteral("FormulaCount=1"));
}

TEST(WriteExchangeFile, ExpansionAndEntriesOfSentFormulas) {
  Scheme s;
  struct Case {
    FormulaGrid rows;
    const char* text;
    QStringList section;
  };
  const Case cases[] = {
      // The name brought in by B's text is expanded too, though its row comes first.
      {Rows({{"A", "Стена_Площадь*2"}, {"B", "A+1"}}), "B",
       {QStringLiteral("FormulaStr=Стена_Площадь*2+1"), QStringLiteral("FormulaShemaName_1=Кухня.KVN"),
        QStringLiteral("FormulaName_1=Стена_Площадь"), QStringLiteral("FormulaValue_1=6.5"),
        QStringLiteral("FormulaCount=1")}},
      {Rows({{"A", "Стена_Площадь*2"}, {"B", "A+1"}}), "A+1",
       {QStringLiteral("FormulaStr=Стена_Площадь*2+1"), QStringLiteral("FormulaShemaName_1=Кухня.KVN"),
        QStringLiteral("FormulaName_1=Стена_Площадь"), QStringLiteral("FormulaValue_1=6.5"),
        QStringLiteral("FormulaCount=1")}},
      {Rows({{"B", "A+1"}, {"A", "Стена_Площадь*2"}}), "B",
       {QStringLiteral("FormulaStr=Стена_Площадь*2+1"), QStringLiteral("FormulaShemaName_1=Кухня.KVN"),
        QStringLiteral("FormulaName_1=Стена_Площадь"), QStringLiteral("FormulaValue_1=6.5"),
        QStringLiteral("FormulaCount=1")}},
      {Rows({{"A", "2+3"}, {"B", "A*2"}}), "A*2", {QStringLiteral("FormulaStr=(2+3)*2"), QStringLiteral("FormulaCount=0")}},
      {Rows({{"A", "A+Стена_Длина"}}), "A", {QStringLiteral("FormulaStr=A+Стена_Длина"),
                                            QStringLiteral("FormulaShemaName_1=Кухня.KVN"),
                                            QStringLiteral("FormulaName_1=Стена_Длина"), QStringLiteral("FormulaValue_1=2.0"),
                                            QStringLiteral("FormulaCount=1")}},
  };
  for (const Case& c : cases) {
    // The file is removed before each case so keys from the previous case cannot show.
    QFile::remove(s.exchange);
    ASSERT_TRUE(WriteExchangeFile(s.exchange, U(c.text), s.figures, c.rows, s.state, s.link));
    EXPECT_EQ(FormulaSection(s.exchange), c.section) << c.text;
  }
}

TEST(WriteExchangeFile, BlankPathUnwritableFileAndTextsTheFileCannotHold) {
  Scheme s;
  const FormulaGrid rows = Rows({{"A", "1"}});
  // A blank path counts as success and creates no file in the folder.
  EXPECT_TRUE(WriteExchangeFile(QStringLiteral("  "), QStringLiteral("A"), s.figures, rows, s.state, s.link));
  EXPECT_TRUE(QDir(s.dir.path()).entryList(QDir::Files).isEmpty());
  // A text outside Windows-1251 or with a line break is refused, the old file left as it was.
  WriteBytes(s.exchange, Cp("[Formula]\nFormulaStr=old\n"));
  // A character outside Windows-1251 and a line break are refused, and the old file is left byte
  // for byte as it was.
  EXPECT_FALSE(WriteExchangeFile(s.exchange, QStringLiteral("1+\u4e00"), s.figures, rows, s.state, s.link));
  EXPECT_FALSE(WriteExchangeFile(s.exchange, QStringLiteral("1\n+2"), s.figures, rows, s.state, s.link));
  EXPECT_EQ(ReadBytes(s.exchange), Cp("[Formula]\nFormulaStr=old\n"));
  // A folder that does not exist.
  EXPECT_FALSE(WriteExchangeFile(s.dir.filePath(QStringLiteral("нет/e.ini")), QStringLiteral("A"), s.figures, rows,
                                 s.state, s.link));
}

TEST(WriteExchangeFile, SelfReferencingFormulaTerminates) {
  Scheme s;
  // Each row refers to itself; the inner name is kept as it stands, and the write still finishes.
  const FormulaGrid rows = Rows({{"A", "A*2+Стена_Высота"}, {"B", "B"}, {"C", "x C y"}});
  ASSERT_TRUE(WriteExchangeFile(s.exchange, QStringLiteral("A+B+C"), s.figures, rows, s.state, s.link));
  const QStringList section = FormulaSection(s.exchange);
  EXPECT_EQ(section.first(), QStringLiteral("FormulaStr=A*2+Стена_Высота+B+x C y"));
  EXPECT_TRUE(section.contains(QStringLiteral("FormulaName_1=Стена_Высота")));
}

TEST(SendToSmeta, ChecksNamesAsksToSaveAndWritesTheCell) {
  struct Case {
    const char* what;
    bool namesOk;
    bool changed;
    Answer answer;
    bool saveWorks;
    SendResult result;
    bool saved;
    bool fileWritten;
  };
  const Case cases[] = {
      {"unchanged", true, false, Answer::Yes, true, SendResult::Sent, false, true},
      {"changed, saved", true, true, Answer::Yes, true, SendResult::Sent, true, true},
      {"changed, No", true, true, Answer::No, true, SendResult::NotSaved, false, false},
      {"changed, Cancel", true, true, Answer::Cancel, true, SendResult::NotSaved, false, false},
      {"save fails", true, true, Answer::Yes, false, SendResult::SaveFailed, true, false},
      {"bad name", false, true, Answer::Yes, true, SendResult::Refused, false, true},
  };
  for (const Case& c : cases) {
    for (const int column : {1, 2}) {
      Scheme s;
      // The unnamed figure is dropped so that only the row names decide the name check.
      s.figures.erase(s.figures.begin() + 2);  // every figure named
      // The old file holds FormulaNorma, so its absence after a send shows that the file was
      // written anew.
      WriteBytes(s.exchange, Cp("[Formula]\nFormulaNorma=N\nFormulaCount=0\n"));
      // In the bad-name case both rows are named A, which is refused with the name-in-use message.
      FormulaGrid rows = Rows({{"A", "Стена_Площадь*2", "13.0"}, {c.namesOk ? "B" : "A", "A+1", "14.0"}});
      ScriptedPrompter prompter;
      ScopedPrompter ps(&prompter);
      // The save question is only asked when the names pass and the scheme is changed, so an
      // answer is queued only then.
      if (c.namesOk && c.changed) prompter.QueueAnswer(c.answer);
      bool saved = false;
      // Row 1 is sent; the save callback records that it was called and returns whether saving
      // works.
      const SendResult r = SendToSmeta(column, 1, rows, NamingScope{s.figures, s.state, s.link}, c.changed, [&] {
        saved = true;
        return c.saveWorks;
      });
      EXPECT_EQ(r, c.result) << c.what;
      EXPECT_EQ(saved, c.saved) << c.what;
      if (!c.namesOk) {
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Имя формулы уже используется!"));
        EXPECT_TRUE(QFile::exists(s.exchange)) << "a refusal leaves the file";
        continue;
      }
      if (c.changed) {
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_EQ(prompter.shown[0].kind, ScriptedPrompter::Shown::Question);
        EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("Korvan"));
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Сохранить схему?"));
      } else {
        EXPECT_TRUE(prompter.shown.isEmpty());
      }
      // For No, Cancel and a failed save, the file written at the start is gone too, so the old
      // file is removed even when nothing is sent.
      EXPECT_EQ(QFile::exists(s.exchange), c.fileWritten) << c.what;
      if (c.fileWritten) {
        const QStringList section = FormulaSection(s.exchange);
        // Column 1 sends the expanded formula and column 2 the row's shown value.
        EXPECT_EQ(section.first(), column == 1 ? QStringLiteral("FormulaStr=Стена_Площадь*2+1")
                                               : QStringLiteral("FormulaStr=14.0"))
            << c.what;
        EXPECT_FALSE(section.contains(QStringLiteral("FormulaNorma=N"))) << "the old file was deleted first";
      }
    }
  }
}

}  // namespace
}  // namespace korvan
