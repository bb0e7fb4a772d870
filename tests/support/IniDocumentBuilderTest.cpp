/*
 * Checks that IniDocumentBuilder, which writes sections one after another, gives the same bytes
 * and the same per-write results as an IniDocument given the same writes. Both pushes each Write
 * into a fresh document and a fresh builder and records both return values. WritesOf turns a
 * parsed file into the writes that would recreate it. Further tests cover closed sections, copying
 * raw lines from a document, the typed WriteIni helpers, saving, the reason text of a failed save,
 * IniKeySet reads, and case-free lookup of names of every length.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "common/QtPrinters.h"
#include "support/Cp1251.h"
#include "support/IniDocument.h"
#include "support/IniValues.h"

namespace korvan {
namespace {

// Fails the calling test if any character cannot be stored, so a bad test string shows up at once.
QByteArray Cp(const QString& text) {
  QByteArray out;
  EXPECT_TRUE(cp1251::Encode(text, out)) << text.toStdString();
  return out;
}

QByteArray ReadFixture(const char* name) {
  QFile f(QStringLiteral(KORVAN_FIXTURES_DIR "/") + QString::fromUtf8(name));
  // An empty result on a failed open lets the caller's isEmpty check catch a missing fixture.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// One write as both sides take it.
struct Write {
  QString section;
  QString key;
  QString value;
  // Text writes the string through SetValue, Latin1 through the builder's QLatin1String overload,
  // and Binary writes the string's UTF-8 bytes as a binary value.
  enum Kind { Text, Latin1, Binary } kind = Text;
};

// Makes the same writes into an empty document and into a builder; returns both results.
struct Both {
  IniDocument doc;
  IniDocumentBuilder builder;
  std::vector<bool> docResults, builderResults;

  void Apply(const Write& w) {
    switch (w.kind) {
      case Write::Text:
        docResults.push_back(doc.SetValue(w.section, w.key, w.value));
        builderResults.push_back(builder.SetValue(w.section, w.key, w.value));
        break;
      case Write::Latin1: {
        const QByteArray latin1 = w.value.toLatin1();
        // The document side gets the same Latin-1 bytes back as a QString, so both sides see the
        // same characters and only the builder's overload differs.
        docResults.push_back(doc.SetValue(w.section, w.key, QString::fromLatin1(latin1)));
        builderResults.push_back(builder.SetValue(w.section, w.key, QLatin1String(latin1)));
        break;
      }
      case Write::Binary: {
        const QByteArray bytes = w.value.toUtf8();
        docResults.push_back(doc.SetBinaryValue(w.section, w.key, bytes));
        builderResults.push_back(builder.SetBinaryValue(w.section, w.key, bytes));
        break;
      }
    }
  }
};

// Every key of every section of a parsed file, in file order: what a writer of that file makes.
std::vector<Write> WritesOf(const QByteArray& file) {
  IniDocument parsed;
  parsed.Parse(file);
  std::vector<Write> writes;
  for (const QString& section : parsed.SectionNames())
    for (const QString& key : parsed.KeyNames(section))
      writes.push_back({section, key, *parsed.Value(section, key)});
  return writes;
}

TEST(IniDocumentBuilder, MakesTheBytesOfTheSameWritesIntoADocument) {
  // Built in memory to reach sizes the fixtures lack: 40 sections of 30 numeric keys, where for
  // example section 1 key 0 holds 1*0-100 = -100, plus code-page text, a quoted value with edge
  // blanks and an empty value.
  QByteArray generated = Cp(QStringLiteral("[Общие]\r\nИмя=Стена северная\r\nЧисло=-12\r\n\r\n"));
  for (int s = 1; s <= 40; ++s) {
    generated += "[FIG_" + QByteArray::number(s) + "]\r\n";
    for (int k = 0; k < 30; ++k)
      generated += "Key_" + QByteArray::number(k) + "=" + QByteArray::number(s * k - 100) + "\r\n";
    generated += Cp(QStringLiteral("Текст=«цитата» №%1\r\n").arg(s));
    generated += "Quoted=\" blanks kept \"\r\nEmpty=\r\n\r\n";
  }
  const std::pair<const char*, QByteArray> files[] = {
      {"golden.kvn", ReadFixture("golden.kvn")},
      {"every_kind.kvn", ReadFixture("every_kind.kvn")},
      {"generated", generated},
  };
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(file.isEmpty());
    Both both;
    for (const Write& w : WritesOf(file)) both.Apply(w);
    EXPECT_EQ(both.builderResults, both.docResults);
    EXPECT_EQ(both.builder.Bytes(), both.doc.Serialize());
  }
}

TEST(IniDocumentBuilder, RefusesWhatADocumentRefusesAndLeavesNoTrace) {
  const QString sec = QStringLiteral("S");
  // Each refused write must be refused by both sides and leave nothing behind. " Раздел\t" and
  // "рАЗДЕЛ" name one section after trimming and case folding, and they come in a row, so the
  // builder must keep adding to it.
  const std::vector<Write> writes = {
      {sec, "ok", "1"},
      {sec, "", "empty key"},
      {sec, "   ", "blank key"},
      {sec, "a=b", "key with ="},
      {sec, "[k", "key like a section"},
      {sec, ";k", "key like a comment"},
      {sec, "k\r", "key with a line break"},
      {sec, QStringLiteral("ключ日"), "key outside the code page"},
      {sec, "v1", "line\nbreak"},
      {sec, "v2", "carriage\rreturn"},
      {sec, "v3", QStringLiteral("日本")},
      {sec, "  padded\t", QStringLiteral("  значение с краями  ")},
      {sec, "l1", QStringLiteral("25°, ©, ±"), Write::Latin1},
      {sec, "l2", QStringLiteral("café"), Write::Latin1},  // é is not in the code page
      {sec, "bin", QStringLiteral("\x01\xFF"), Write::Binary},
      {sec, "binEmpty", QString(), Write::Binary},
      {"", "k", "empty section"},
      {"a]b", "k", "section with ]"},
      {"a\nb", "k", "section with a line break"},
      {QStringLiteral("раздел日"), "k", "section outside the code page"},
      // A section none of whose keys can be stored is not written at all.
      {"Lost", "=", "x"},
      {"Lost", "k\n", "x"},
      {QStringLiteral(" Раздел\t"), "k", "trimmed section name"},
      {QStringLiteral("рАЗДЕЛ"), "k2", "same section in other letters"},
      {"T", "Ё", QStringLiteral("ёЁ")},
  };
  Both both;
  for (const Write& w : writes) both.Apply(w);
  EXPECT_EQ(both.builderResults, both.docResults);
  EXPECT_EQ(both.builder.Bytes(), both.doc.Serialize());
  EXPECT_FALSE(both.builder.Bytes().contains("Lost"));
}

TEST(IniDocumentBuilder, ASectionLeftIsClosed) {
  IniDocumentBuilder b;
  EXPECT_TRUE(b.SetValue(u"A", u"k", u"1"));
  EXPECT_TRUE(b.SetValue(u"B", u"k", u"2"));
  // Back to A: its record would be split in two, and readers would lose the second part.
  EXPECT_FALSE(b.SetValue(u"A", u"m", u"3"));
  // Section names compare without letter case, so "a" is the closed A as well.
  EXPECT_FALSE(b.SetValue(u"a", u"m", u"3"));
  // A section that got no key is not closed: it may come later.
  EXPECT_FALSE(b.SetValue(u"C", u"", u"x"));
  EXPECT_TRUE(b.SetValue(u"D", u"k", u"4"));
  EXPECT_TRUE(b.SetValue(u"C", u"k", u"5"));
  // Sections appear in the order of their first accepted key, so C comes after D, and each one
  // ends with one empty line.
  EXPECT_EQ(b.Bytes(), QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n\r\n[D]\r\nk=4\r\n\r\n[C]\r\nk=5\r\n\r\n"));
  // A builder with no writes gives no bytes at all, not even a line end.
  EXPECT_EQ(IniDocumentBuilder().Bytes(), QByteArray());
}

TEST(IniDocumentBuilder, AppendsTheLinesOfADocumentsSection) {
  IniDocument from;
  from.Parse(Cp(QStringLiteral("[P]\r\nBitmap=424D00\r\n; note\r\nИмя = \"x\" \r\n")));
  IniDocumentBuilder b;
  ASSERT_TRUE(b.SetValue(u"FIG_1", u"Vid", u"11"));
  // The file names the section "P" and the call asks for "p", so the lookup must ignore case. Its
  // lines go under FIG_1 after the key already there, in the source's order.
  ASSERT_TRUE(b.AppendLines(u"FIG_1", from, u"p"));
  // A section the document lacks appends nothing and still succeeds.
  ASSERT_TRUE(b.AppendLines(u"FIG_1", from, u"missing"));
  // Each line as stored: blanks and quotes included.
  EXPECT_EQ(b.Bytes(), Cp(QStringLiteral("[FIG_1]\r\nVid=11\r\nBitmap=424D00\r\n; note\r\nИмя = \"x\" \r\n\r\n")));
}

TEST(IniDocumentBuilder, TypedWritesGiveTheDocumentsTexts) {
  // -2147483647 - 1 spells the smallest int without an out-of-range literal.
  const int ints[] = {0, 1, -1, 42, 2147483647, -2147483647 - 1};
  // Negative zero, a tiny value and a many-digit value make sure both writers format doubles
  // alike.
  const double doubles[] = {0.0, -0.0, 1.5, -2.25, 1e-7, 123456789.123};
  const QString strings[] = {QString(), "a", " a", "a ", "\"q\"", "'q'", "\"q'", QStringLiteral("«ф»")};
  IniDocument doc;
  IniDocumentBuilder b;
  int n = 0;
  for (int v : ints) {
    // Each value gets its own numbered key, so all the writes land in section S in one run.
    const QString key = QString::number(++n);
    EXPECT_EQ(WriteIniInt(b, u"S", key, v), WriteIniInt(doc, u"S", key, v));
  }
  for (double v : doubles) {
    const QString key = QString::number(++n);
    EXPECT_EQ(WriteIniDouble(b, u"S", key, v), WriteIniDouble(doc, u"S", key, v));
  }
  for (bool v : {true, false}) {
    const QString key = QString::number(++n);
    EXPECT_EQ(WriteIniBool(b, u"S", key, v), WriteIniBool(doc, u"S", key, v));
  }
  for (const QString& v : strings) {
    const QString key = QString::number(++n);
    EXPECT_EQ(WriteIniString(b, u"S", key, v), WriteIniString(doc, u"S", key, v));
  }
  EXPECT_EQ(b.Bytes(), doc.Serialize());
}

TEST(IniDocumentBuilder, SavesAtomically) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("b.ini"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  IniDocumentBuilder b;
  ASSERT_TRUE(b.SetValue(u"S", u"k", u"v"));
  // A save into missing folders fails and must not disturb the file already in this folder.
  EXPECT_FALSE(b.SaveFile(dir.filePath(QStringLiteral("no/such/dir/b.ini"))));
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  old.close();
  // Saving over the existing file replaces its three bytes with the builder's whole output.
  ASSERT_TRUE(b.SaveFile(path));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), b.Bytes());
}

// A failed save tells the user why, in Russian, for both writers.
TEST(IniDocumentBuilder, AFailedSaveGivesTheSystemsReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // An empty regular file named "file", so a path that goes through it as a folder cannot exist.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  IniDocumentBuilder b;
  ASSERT_TRUE(b.SetValue(u"S", u"k", u"v"));
  IniDocument d;
  ASSERT_TRUE(d.SetValue(u"S", u"k", u"v"));
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {dir.filePath(QStringLiteral("no/such/dir/b.ini")), QStringLiteral("Папка не найдена")},
      {dir.filePath(QStringLiteral("file/b.ini")), QStringLiteral("Папка не найдена")},  // a file, not a folder
  };
  // Both writers must give the same reason for each path. reason is cleared between them so the
  // second check cannot pass on text left by the first.
  for (const auto& c : cases) {
    QString reason;
    EXPECT_FALSE(b.SaveFile(c.path, &reason));
    EXPECT_EQ(reason, c.reason) << c.path.toStdString();
    reason.clear();
    EXPECT_FALSE(d.SaveFile(c.path, &reason));
    EXPECT_EQ(reason, c.reason) << c.path.toStdString();
  }
}

// Reading a record in one walk gives what a lookup of each key gives.
TEST(IniKeySet, ReadGivesWhatEachLookupGives) {
  // " Padded " is trimmed to Padded, and the 24-character key covers long names. Index i of the
  // set matches names[i] and values[i].
  const IniKeySet keys{u"GUID", u"Name", u"X0", u"Y0", u"Имя", u" Padded ", u"Missing", u"A_Long_Key_Name_Of_24_Ch"};
  const std::array<QStringView, 8> names = {u"GUID", u"Name", u"X0", u"Y0", u"Имя", u"Padded", u"Missing",
                                            u"A_Long_Key_Name_Of_24_Ch"};
  struct Case {
    const char* what;
    QString file;
  };
  // Each file is checked against per-key Value lookups: orders, letter case, duplicates where the
  // first wins, blanks and quotes, near-miss names such as X01 and X, comments, empty keys and a
  // missing section.
  const Case cases[] = {
      {"in order", "[S]\nGUID=g\nName=n\nX0=1\nY0=2\nИмя=и\nPadded=p\n"},
      {"reversed", "[S]\nPadded=p\nИмя=и\nY0=2\nX0=1\nName=n\nGUID=g\n"},
      {"other letter case", "[S]\nguid=g\nNAME=n\nx0=1\nИМЯ=и\na_long_key_name_of_24_ch=long\n"},
      {"first of two wins", "[S]\nX0=first\nY0=2\nX0=second\nx0=third\n"},
      {"blanks and quotes", "[S]\n  X0  =  \" 5 \"  \nName='n'\n Padded\t= p \n"},
      {"unknown keys between", "[S]\nFoo=1\nGUID=g\nBar=2\nName=n\nX01=no\nX=no\nY0=2\n"},
      {"comments and empty keys", "[S]\n;GUID=no\n=no\nGUID=g\nplain line\n"},
      {"empty section", "[S]\n"},
      {"no such section", "[T]\nGUID=g\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IniDocument doc;
    doc.Parse(Cp(c.file));
    std::array<std::optional<QStringView>, 8> values;
    // Pre-filled with "stale" so that a key Read does not find must be reset to empty and not left
    // over.
    values.fill(QStringView(u"stale"));
    // The section is asked for as "s" while the files name it "S", so Read must fold case too.
    doc.Section(u"s").Read(keys, values);
    for (size_t i = 0; i < names.size(); ++i) {
      const std::optional<QString> expected = doc.Value(u"S", names[i]);
      ASSERT_EQ(values[i].has_value(), expected.has_value()) << names[i].toString().toStdString();
      if (expected) {
        EXPECT_EQ(values[i]->toString(), *expected) << names[i].toString().toStdString();
      }
    }
  }
  // Keys a document got later, kept apart from its parsed lines, are read too.
  IniDocument doc;
  doc.Parse("[S]\r\nX0=1\r\n\r\n[T]\r\nk=v\r\n");
  ASSERT_TRUE(doc.SetValue(u"S", u"Name", u"added"));
  ASSERT_TRUE(doc.SetValue(u"S", u"X0", u"replaced"));
  std::array<std::optional<QStringView>, 8> values;
  doc.Section(u"S").Read(keys, values);
  EXPECT_EQ(values[1].value_or(QStringView()).toString(), QStringLiteral("added"));
  EXPECT_EQ(values[2].value_or(QStringView()).toString(), QStringLiteral("replaced"));
  // GUID is neither in the parsed lines nor among the added keys, so it reads as empty.
  EXPECT_FALSE(values[0].has_value());
}

// Names hashed from file bytes and from text must agree at every length, in any letter case.
TEST(IniDocumentLookup, FindsNamesOfEveryLengthInAnyLetterCase) {
  // Twenty letters mixing Latin, basic and further Cyrillic letters, and Ž, which the code page
  // lacks.
  const QString letters = QStringLiteral("AbЁёЖжQzЯяЂђЇїIiGgŽž");
  QString file;
  std::vector<QString> names;
  for (int n = 1; n <= 24; ++n) {
    QString name;
    for (int i = 0; i < n; ++i) {
      // Index (i*7+n) mod 20 gives each length a different mix; for n=2 it picks letters 2 and 9,
      // "Ё" and "я".
      const QChar c = letters[(i * 7 + n) % letters.size()];
      // Ž is not in the code page: keep the names encodable.
      name += (c == QChar(0x017D) || c == QChar(0x017E)) ? QChar(u'x') : c;
    }
    names.push_back(name);
    // Each name is both a section and its only key, with the name's length as the value.
    file += QStringLiteral("[") + name + QStringLiteral("]\n") + name + QStringLiteral("=") + QString::number(n) + u'\n';
  }
  IniDocument doc;
  doc.Parse(Cp(file));
  for (size_t i = 0; i < names.size(); ++i) {
    // Two whole-case spellings of the stored name; section and key are looked up with opposite
    // ones.
    const QString upper = cp1251::ToLower(names[i]).toUpper();
    const QString lower = cp1251::ToLower(names[i]);
    EXPECT_EQ(doc.Value(upper, lower), QString::number(int(i) + 1)) << names[i].toStdString();
    EXPECT_EQ(doc.Value(lower, upper), QString::number(int(i) + 1)) << names[i].toStdString();
    // A write through the other spelling replaces the value instead of adding a key.
    ASSERT_TRUE(doc.SetValue(upper, upper, u"new"));
    // The key keeps the spelling it was parsed with, and it stays the only key.
    EXPECT_EQ(doc.KeyNames(names[i]), QStringList{names[i]});
  }
}

}  // namespace
}  // namespace korvan
