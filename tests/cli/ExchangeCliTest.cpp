// korvan-cli exchange run as a process: the file a send writes, by row name or number, and its
// errors. That the window writes the very same bytes is checked beside the window's send tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/CliRunner.h"
#include "common/QtPrinters.h"
#include "formula/CFormula.h"
#include "support/Cp1251.h"
#include "support/IniDocument.h"

namespace {

using korvan::test::Cli;
using korvan::test::CliRun;
using korvan::test::ReadBytes;

QString U(const char* s) { return QString::fromUtf8(s); }

// C is B less a figure's measure, B doubles A, A is a sum; each row's text comes in with the rows
// below it expanded in turn. The stored values are stale.
const char* const kScheme =
    "[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\nName=Стена\nVid=2\nWidth=2\nHeight=3\n\n"
    "[Formula_1]\nName=C\nFormula=B-Стена_Длина\nValue=0\n\n[Formula_2]\nName=B\nFormula=A*2\nValue=0\n\n"
    "[Formula_3]\nName=A\nFormula=2+3\nValue=0\n\n[Formula]\nCount=3\n";

class ExchangeCli : public ::testing::Test {
 protected:
  void SetUp() override {
    scheme_ = Write("Кухня.kvn", kScheme);
    out_ = dir_.filePath(QStringLiteral("obmen.ini"));
  }
  QString Write(const char* name, const char* utf8) {
    QString text = U(utf8);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QByteArray bytes;
    EXPECT_TRUE(korvan::cp1251::Encode(text, bytes));
    const QString path = dir_.filePath(U(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  QString Sent(const QString& key) const {
    korvan::IniDocument doc;
    EXPECT_TRUE(doc.LoadFile(out_));
    return doc.Value(QStringLiteral("Formula"), key).value_or(QStringLiteral("<none>"));
  }

  QTemporaryDir dir_;
  QString scheme_, out_;
};

TEST_F(ExchangeCli, SendsTheRowsFormulaInParenthesesWhereNeededOrItsValue) {
  struct Case {
    QStringList args;  // after the scheme
    const char* text;
    const char* value;  // what the text computes once the measures are put in
  };
  const Case cases[] = {
      {{"B", "OUT"}, "(2+3)*2", "10"},
      {{"2", "OUT"}, "(2+3)*2", "10"},  // the same row by its number
      {{" C ", "OUT"}, "(2+3)*2-Стена_Длина", "8"},
      {{"C", "OUT", "--value"}, "8.0", "8"},
      {{"--value", "3", "OUT"}, "5.0", "5"},
  };
  for (const Case& c : cases) {
    QFile::remove(out_);
    QStringList args{QStringLiteral("exchange"), scheme_};
    for (const QString& a : c.args) args << (a == QLatin1String("OUT") ? out_ : a);
    const CliRun r = Cli(args);
    ASSERT_EQ(r.code, 0) << c.text << ": " << r.err.toStdString();
    const QString text = Sent(QStringLiteral("FormulaStr"));
    EXPECT_EQ(text, U(c.text));
    // The estimate program puts the listed measure values in for their names.
    QString computed = text;
    for (int k = 1; k <= Sent(QStringLiteral("FormulaCount")).toInt(); ++k)
      computed.replace(Sent(QStringLiteral("FormulaName_%1").arg(k)), Sent(QStringLiteral("FormulaValue_%1").arg(k)));
    korvan::CFormula engine;
    ASSERT_TRUE(engine.Calculate(computed)) << computed.toStdString();
    EXPECT_EQ(engine.GetResult(), QString::fromUtf8(c.value).toDouble()) << c.text;
  }
  EXPECT_EQ(Sent(QStringLiteral("FormulaCount")), QStringLiteral("0"));
  EXPECT_EQ(Sent(QStringLiteral("FormulaStr")), QStringLiteral("5.0"));
}

TEST_F(ExchangeCli, TheEstimatesListInAnOldFileIsKeptInMindAndTheFileReplaced) {
  // The estimate program holds the wall's area for this scheme; the send lists it though the
  // text does not use it, and nothing else of the old file stays.
  Write("obmen.ini", "[Formula]\nFormulaNorma=X\nFormulaCount=1\nFormulaVid_1=1\nFormulaShemaName_1=кухня.kvn\n"
                     "FormulaName_1=Стена_Площадь\nFormulaValue_1=99\nЛишнее=1\n");
  const CliRun r = Cli({QStringLiteral("exchange"), scheme_, QStringLiteral("A"), out_});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  korvan::IniDocument doc;
  ASSERT_TRUE(doc.LoadFile(out_));
  const QStringList keys = doc.KeyNames(QStringLiteral("Formula"));
  EXPECT_EQ(keys, (QStringList{"FormulaStr", "FormulaShemaName_1", "FormulaName_1", "FormulaValue_1", "FormulaCount"}));
  EXPECT_EQ(Sent(QStringLiteral("FormulaStr")), QStringLiteral("2+3"));
  EXPECT_EQ(Sent(QStringLiteral("FormulaName_1")), U("Стена_Площадь"));
  EXPECT_EQ(Sent(QStringLiteral("FormulaValue_1")), QStringLiteral("6.0"));
}

TEST_F(ExchangeCli, ErrorsExitWithTheirCodesAndWriteNothing) {
  const QString refused = Write("refused.kvn", "[COMMON]\nFormatFile=kvn 1.0\n");
  // A formula name that another scheme of the folder uses as a figure's name: the send refuses it.
  const QString other = dir_.filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  QFile::copy(scheme_, other + QStringLiteral("/Кухня.kvn"));
  QFile pit(other + QStringLiteral("/Яма.kvn"));
  QByteArray bytes;
  ASSERT_TRUE(korvan::cp1251::Encode(U("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=1\r\n\r\n[FIG_1]\r\nName=B\r\n"),
                                     bytes));
  ASSERT_TRUE(pit.open(QIODevice::WriteOnly));
  pit.write(bytes);
  pit.close();
  struct Case {
    QStringList args;  // after "exchange"
    int code;
    const char* err;
  };
  const QString out = out_;
  const Case cases[] = {
      {{scheme_, "B"}, 2, "usage: korvan-cli exchange"},
      {{scheme_, "B", out, "extra"}, 2, "usage: korvan-cli exchange"},
      {{scheme_, "D", out}, 2, "Формула не найдена: D"},
      {{scheme_, "0", out}, 2, "Формула не найдена: 0"},
      {{scheme_, "4", out}, 2, "Формула не найдена: 4"},
      {{dir_.filePath(QStringLiteral("absent.kvn")), "B", out}, 2, "Файл не найден: "},
      {{refused, "B", out}, 2, "Неизвестный формат файла!"},
      {{other + QStringLiteral("/Кухня.kvn"), "B", out}, 1, "используется в имени фигуры схемы"},
      {{scheme_, "B", dir_.filePath(QStringLiteral("no/dir/obmen.ini"))}, 1, "Не удалось записать файл обмена: "},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli(QStringList{QStringLiteral("exchange")} + c.args);
    EXPECT_EQ(r.code, c.code) << c.err;
    EXPECT_TRUE(r.err.contains(U(c.err))) << c.err << ": " << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out_)) << c.err;
  }
  const CliRun help = Cli({QStringLiteral("--help")});
  EXPECT_TRUE(help.out.contains(QStringLiteral("  exchange SCHEME.kvn ROW OUT.ini [--value]")));
}

}  // namespace
