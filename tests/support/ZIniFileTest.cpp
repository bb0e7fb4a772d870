/*
 * Drives ZIniFile against real files in a temporary folder: bytes are laid down with Put, the
 * class reads or writes them, and Get compares the exact bytes left behind. Reads go through
 * Outputs, whose presets show which output a call touched and which it left alone. Where
 * showErrors is set, a ScriptedPrompter installed through ScopedPrompter records each message, so
 * tests can check the count, caption and text. The cases cover typed parsing, names matched
 * without regard to case, the written layout, windows-1251 storage, hex binary values, and
 * failures that must leave the file as it was.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "common/ScriptedPrompter.h"
#include "support/Cp1251.h"
#include "support/ZIniFile.h"

namespace korvan {
namespace {

// Builds expected file bytes with the same windows-1251 encoder the file is expected to use; an
// encoding failure is a non-fatal test error, and whatever was encoded is still returned.
QByteArray Cp(const QString& text) {
  QByteArray out;
  EXPECT_TRUE(cp1251::Encode(text, out)) << text.toStdString();
  return out;
}

class ZIniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // An ASSERT inside this void helper returns only from Put, not from the calling test, so the
  // caller's later checks still run and fail on the missing or short file.
  static void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }

  static QByteArray Get(const QString& path) {
    QFile f(path);
    // Returns a marker instead of empty bytes, so an unreadable file can never equal an expected
    // empty content.
    if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
    return f.readAll();
  }

  // Outputs of a read, preset so that an untouched output can be told from a written one.
  struct Outputs {
    QString s = "preset";
    double d = -7.5;
    int i = 20;
    bool b = true;
  };

  // All four outputs are passed on every call; type alone decides which one the read may write.
  bool Read(const QString& file, const QString& section, const QString& key, int type, Outputs& o,
            bool showErrors = false) {
    return ini_.Read(file, section, key, type, o.s, o.d, o.i, o.b, showErrors);
  }

  bool WriteString(const QString& file, const QString& section, const QString& key,
                   const QString& s, bool showErrors = false) {
    // Only s is used for a String write; the double, int and bool arguments are given zeros.
    return ini_.Write(file, section, key, ZIniFile::String, s, 0, 0, false, showErrors);
  }

  ZIniFile ini_;
  QTemporaryDir dir_;
};

// The same caption heads the prompts shown on failure, as FileThatCannotBeOpened checks.
TEST_F(ZIniFileTest, TitleCaptionsItsMessages) { EXPECT_EQ(ini_.Title(), u"Класс: ZIniFile"_qs); }

TEST_F(ZIniFileTest, DocumentedEdgeCases) {
  const QString file = Path("edge.ini");
  Outputs o;

  // An absent integer keeps its preset.
  EXPECT_FALSE(Read(file, "Grid", "Step", ZIniFile::Integer, o));
  // The file does not exist yet, so the read fails and i keeps its preset 20.
  EXPECT_EQ(o.i, 20);

  // The first write creates the file; for Integer only the int argument (35) is stored and the
  // empty string is ignored.
  ASSERT_TRUE(ini_.Write(file, "Grid", "Step", ZIniFile::Integer, "", 0, 35, false, false));
  EXPECT_TRUE(Read(file, "Grid", "Step", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 35);

  // Names match without regard to case.
  o.i = 20;
  // Lower-case "grid" and "step" still find the stored "Grid" and "Step".
  EXPECT_TRUE(Read(file, "grid", "step", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 35);

  // A bool written as true reads as true and as the integer 1.
  ASSERT_TRUE(ini_.Write(file, "Lupa", "Enabled", ZIniFile::Bool, "", 0, 0, true, false));
  o.b = false;
  o.i = 20;
  EXPECT_TRUE(Read(file, "Lupa", "Enabled", ZIniFile::Bool, o));
  EXPECT_TRUE(o.b);
  EXPECT_TRUE(Read(file, "Lupa", "Enabled", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 1);

  // A long string reads back cut to 2047 characters.
  QString longText;
  // 3000 characters cycling a to z, well past the 2047 a read returns.
  for (int k = 0; k < 3000; ++k) longText.append(QChar(u'a' + k % 26));
  ASSERT_TRUE(WriteString(file, "Text", "Long", longText));
  EXPECT_TRUE(Read(file, "Text", "Long", ZIniFile::String, o));
  EXPECT_EQ(o.s, longText.left(2047));
  EXPECT_TRUE(Get(file).contains(longText.toLatin1()));  // stored whole, cut on reading

  // Sections appear in the order of their first write, every line ends in CR LF, and each section
  // is followed by one blank line.
  EXPECT_EQ(Get(file), "[Grid]\r\nStep=35\r\n\r\n[Lupa]\r\nEnabled=1\r\n\r\n[Text]\r\nLong=" +
                           longText.toLatin1() + "\r\n\r\n");
}

// One row per stored text: what each typed read gives from fixed presets.
TEST_F(ZIniFileTest, TypedReads) {
  struct Case {
    QByteArray stored;
    int asInt;
    bool asBool;
    double asDouble;
    QString asString;
  };
  // Rows whose text is no plain decimal number expect the double output to stay at this preset.
  const double nanPreset = -7.5;  // Outputs' preset double
  // Integer takes decimals within int range and $ or 0x hex up to 32 bits ($FFFFFFFF gives -1);
  // anything else keeps 20. Outer spaces and quotes are stripped before any reading. Double takes
  // '.' decimals and exponents but refuses a comma, hex, inf, nan and the overflowing 1e400.
  const Case cases[] = {
      {"35", 35, true, 35, "35"},
      {"-12", -12, true, -12, "-12"},
      {"+12", 12, true, 12, "+12"},
      {"0", 0, false, 0, "0"},
      {"  7  ", 7, true, 7, "7"},
      {"\"5\"", 5, true, 5, "5"},
      {"'abc'", 20, true, nanPreset, "abc"},
      {"2147483647", 2147483647, true, 2147483647.0, "2147483647"},
      {"-2147483648", std::numeric_limits<int>::min(), true, -2147483648.0, "-2147483648"},
      {"2147483648", 20, true, 2147483648.0, "2147483648"},
      {"-2147483649", 20, true, -2147483649.0, "-2147483649"},
      {"99999999999999999999", 20, true, 1e20, "99999999999999999999"},
      {"$FF", 255, true, nanPreset, "$FF"},
      {"0x1A", 26, true, nanPreset, "0x1A"},
      {"0X1a", 26, true, nanPreset, "0X1a"},
      {"$FFFFFFFF", -1, true, nanPreset, "$FFFFFFFF"},
      {"$100000000", 20, true, nanPreset, "$100000000"},
      {"0x", 20, true, nanPreset, "0x"},
      {"$", 20, true, nanPreset, "$"},
      {"1.5", 20, true, 1.5, "1.5"},
      {"1,5", 20, true, nanPreset, "1,5"},
      {"-0.25e2", 20, true, -25, "-0.25e2"},
      {".5", 20, true, 0.5, ".5"},
      {"1e400", 20, true, nanPreset, "1e400"},
      {"inf", 20, true, nanPreset, "inf"},
      {"nan", 20, true, nanPreset, "nan"},
      {"12abc", 20, true, nanPreset, "12abc"},
      {"1 2", 20, true, nanPreset, "1 2"},
      {"--1", 20, true, nanPreset, "--1"},
      {"+-1", 20, true, nanPreset, "+-1"},
      {"", 20, true, nanPreset, ""},
      {"abc", 20, true, nanPreset, "abc"},
  };
  const QString file = Path("typed.ini");
  for (const Case& c : cases) {
    // Each row rewrites the whole file, so no row sees a value from the one before.
    Put(file, "[S]\r\nk=" + c.stored + "\r\n");
    const std::string row = c.stored.toStdString();
    Outputs o;
    // Every typed read of an existing key returns true even when the text does not convert; a
    // failed conversion shows only as an untouched output.
    EXPECT_TRUE(Read(file, "S", "k", ZIniFile::Integer, o)) << row;
    EXPECT_EQ(o.i, c.asInt) << row;
    EXPECT_TRUE(Read(file, "S", "k", ZIniFile::Bool, o)) << row;
    EXPECT_EQ(o.b, c.asBool) << row;
    // A row whose Integer read kept 20 is treated as not an integer; its bool must then stay false
    // here, so the true seen in asBool came from the preset, not from the text.
    o.b = false;  // a bool that is no integer keeps the preset either way
    Read(file, "S", "k", ZIniFile::Bool, o);
    EXPECT_EQ(o.b, c.asInt != 20 ? c.asBool : false) << row;
    EXPECT_TRUE(Read(file, "S", "k", ZIniFile::Double, o)) << row;
    // A tolerant comparison, since a value such as -0.25e2 passes through decimal parsing.
    EXPECT_DOUBLE_EQ(o.d, c.asDouble) << row;
    EXPECT_TRUE(Read(file, "S", "k", ZIniFile::String, o)) << row;
    EXPECT_EQ(o.s, c.asString) << row;
  }
}

TEST_F(ZIniFileTest, ReadOfAMissingValueTouchesNothing) {
  const QString file = Path("missing.ini");
  Put(file, "[S]\r\nk=1\r\n");
  struct Case {
    const char* what;
    QString file, section, key;
  };
  const Case cases[] = {
      {"missing file", Path("nowhere.ini"), "S", "k"},
      {"missing section", file, "T", "k"},
      {"missing key", file, "S", "j"},
  };
  for (const Case& c : cases) {
    // Loops over every type from String to Bool, which relies on those constants being consecutive
    // integers.
    for (int type = ZIniFile::String; type <= ZIniFile::Bool; ++type) {
      test::ScriptedPrompter prompter;
      ScopedPrompter scope(&prompter);
      Outputs o;
      // showErrors is true, yet none of these cases may prompt.
      EXPECT_FALSE(Read(c.file, c.section, c.key, type, o, true)) << c.what << " type " << type;
      EXPECT_EQ(o.s, "preset");
      EXPECT_EQ(o.d, -7.5);
      EXPECT_EQ(o.i, 20);
      EXPECT_EQ(o.b, true);
      EXPECT_TRUE(prompter.shown.isEmpty()) << c.what << ": a missing value is no error";
    }
  }
  // A failed read must not create the file it looked for.
  EXPECT_FALSE(QFile::exists(Path("nowhere.ini")));
}

TEST_F(ZIniFileTest, OnlyTheChosenTypeIsRead) {
  const QString file = Path("one.ini");
  Put(file, "[S]\r\nk=1\r\n");
  Outputs o;
  ASSERT_TRUE(Read(file, "S", "k", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 1);
  EXPECT_EQ(o.s, "preset");
  EXPECT_EQ(o.d, -7.5);
  EXPECT_EQ(o.b, true);
}

// Writes of each type, with the exact file they leave.
TEST_F(ZIniFileTest, TypedWritesAndLayout) {
  struct Step {
    QString section, key;
    int type;
    QString s;
    double d;
    int i;
    bool b;
  };
  const Step steps[] = {
      {"COMMON", "FormatFile", ZIniFile::String, "KVN 1.0", 0, 0, false},
      {"COMMON", "_IMAGE_WIDTH", ZIniFile::Integer, "", 0, 1024, false},
      {"COMMON", "ColorBackground", ZIniFile::Integer, "", 0, -16777201, false},
      {"Lupa", "Enabled", ZIniFile::Bool, "", 0, 0, false},
      {"Strelki", "Show", ZIniFile::Bool, "", 0, 0, true},
      {"Calc", "Third", ZIniFile::Double, "", 1.0 / 3.0, 0, false},
      {"Calc", "Big", ZIniFile::Double, "", 1e20, 0, false},
      {"Calc", "Tenth", ZIniFile::Double, "", 0.1, 0, false},
      {"Calc", "Whole", ZIniFile::Double, "", -2.0, 0, false},
      {"common", "figcount", ZIniFile::Integer, "", 0, 3, false},  // appended to COMMON
      {"common", "FigCount", ZIniFile::Integer, "", 0, 0, false},  // replaced, spelling kept
      {"Lupa", "Size", ZIniFile::Integer, "", 0, 5, false},  // appended to its section
  };
  const QString file = Path("written.ini");
  for (const Step& s : steps)
    ASSERT_TRUE(ini_.Write(file, s.section, s.key, s.type, s.s, s.d, s.i, s.b, false))
        << s.key.toStdString();
  // Doubles are written with up to 15 significant digits (1/3 as 0.333333333333333, 1e20 as 1e+20,
  // -2.0 as -2) and false as 0. The "common" steps land in COMMON, and the second one replaces
  // figcount's value while keeping the spelling written first.
  EXPECT_EQ(Get(file),
            "[COMMON]\r\nFormatFile=KVN 1.0\r\n_IMAGE_WIDTH=1024\r\nColorBackground=-16777201\r\n"
            "figcount=0\r\n\r\n"
            "[Lupa]\r\nEnabled=0\r\nSize=5\r\n\r\n"
            "[Strelki]\r\nShow=1\r\n\r\n"
            "[Calc]\r\nThird=0.333333333333333\r\nBig=1e+20\r\nTenth=0.1\r\nWhole=-2\r\n\r\n");

  Outputs o;
  // The stored text "0.1" must read back as exactly the double 0.1, hence the exact comparison.
  ASSERT_TRUE(Read(file, "Calc", "Tenth", ZIniFile::Double, o));
  EXPECT_EQ(o.d, 0.1);
  ASSERT_TRUE(Read(file, "COMMON", "ColorBackground", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, -16777201);
}

TEST_F(ZIniFileTest, ExistingFileIsEditedInPlace) {
  const QString file = Path("edit.ini");
  // LF-only line ends, a comment line, two blank lines in a row and no final newline.
  Put(file, "; keep me\n[A]\nx=1\ny=2\n\n\n[B]\nz=3");
  ASSERT_TRUE(WriteString(file, "a", "Y", "22"));
  // One write rewrites the whole file: the comment survives, LF becomes CR LF, the two blank lines
  // become one, and the last section gains its blank line.
  EXPECT_EQ(Get(file), "; keep me\r\n[A]\r\nx=1\r\ny=22\r\n\r\n[B]\r\nz=3\r\n\r\n");
  // A new key goes at the end of its section and a new section at the end of the file.
  ASSERT_TRUE(WriteString(file, "B", "w", "4"));
  ASSERT_TRUE(WriteString(file, "C", "v", "5"));
  EXPECT_EQ(Get(file),
            "; keep me\r\n[A]\r\nx=1\r\ny=22\r\n\r\n[B]\r\nz=3\r\nw=4\r\n\r\n[C]\r\nv=5\r\n\r\n");
}

TEST_F(ZIniFileTest, AFileOfCarriageReturnsAloneIsReadAndEditedLikeCrLf) {
  const QString file = Path("mac.ini");
  // Lone CRs separate the lines, and the expected result below is the same as for the LF-only
  // file.
  Put(file, "; keep me\r[A]\rx=1\ry=2\r\r[B]\rz=3");
  Outputs o;
  ASSERT_TRUE(Read(file, "A", "y", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 2);
  ASSERT_TRUE(Read(file, "B", "z", ZIniFile::String, o));
  EXPECT_EQ(o.s, u"3"_qs);
  ASSERT_TRUE(WriteString(file, "a", "Y", "22"));
  EXPECT_EQ(Get(file), "; keep me\r\n[A]\r\nx=1\r\ny=22\r\n\r\n[B]\r\nz=3\r\n\r\n");
}

TEST_F(ZIniFileTest, CyrillicIsStoredAsWindows1251) {
  // The file name is Cyrillic too, so the path must also survive both the write and the read.
  const QString file = Path(u"схема.kvn"_qs);
  const QString value = u"Стена «Северная» №2 — ёлка"_qs;
  ASSERT_TRUE(WriteString(file, u"Фигура_1"_qs, u"Имя"_qs, value));
  // The expected bytes go through Cp, so the file must hold windows-1251 rather than UTF-8.
  EXPECT_EQ(Get(file), Cp(u"[Фигура_1]\r\nИмя="_qs + value + u"\r\n\r\n"_qs));
  Outputs o;
  // Matching without regard to case holds for Cyrillic letters as well.
  ASSERT_TRUE(Read(file, u"ФИГУРА_1"_qs, u"имя"_qs, ZIniFile::String, o));
  EXPECT_EQ(o.s, value);
}

TEST_F(ZIniFileTest, ValuesTheFileCannotHoldAreRefused) {
  const QString file = Path("refuse.ini");
  const QByteArray before("[S]\r\nk=old\r\n\r\n");
  Put(file, before);
  struct Case {
    const char* what;
    QString section, key, value;
  };
  // Each case has a value the encoding cannot hold, or a section, key or value that would break
  // the line layout.
  const Case cases[] = {
      {"characters outside windows-1251", "S", "k", u"日本"_qs},
      {"one bad character among good ones", "S", "k", u"Стена 日"_qs},
      {"line break in a value", "S", "k", "a\r\nb"},
      {"'=' in a key", "S", "a=b", "v"},
      {"']' in a section", "S]", "k", "v"},
      {"empty key", "S", "", "v"},
  };
  for (const Case& c : cases) {
    test::ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    EXPECT_FALSE(WriteString(file, c.section, c.key, c.value, true)) << c.what;
    // A refused write leaves the file byte for byte as it was.
    EXPECT_EQ(Get(file), before) << c.what;
    ASSERT_EQ(prompter.shown.size(), 1) << c.what;
    // The message names the key, the section and the full path, each on its own line.
    EXPECT_EQ(prompter.shown[0].text, u"Ошибка при записи параметра: "_qs + c.key +
                                          u"\nСекции: "_qs + c.section + u"\nФайла: "_qs + file);
  }
  // No character outside the encoding may slip into the file as a '?' substitute.
  EXPECT_FALSE(Get(file).contains('?'));
  // A refused first write must not leave a new file behind.
  EXPECT_FALSE(WriteString(Path("new.ini"), "S", "k", u"日本"_qs));
  EXPECT_FALSE(QFile::exists(Path("new.ini")));
}

TEST_F(ZIniFileTest, FileThatCannotBeOpened) {
  // The path names a folder: nothing can be read from it or written to it.
  const QString folder = Path("folder.ini");
  // A folder under the file's name can be neither opened for reading nor replaced.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
  for (int type = ZIniFile::String; type <= ZIniFile::Bool; ++type) {
    test::ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    Outputs o;
    EXPECT_FALSE(Read(folder, "S", "k", type, o, true));
    EXPECT_EQ(o.s, "preset");
    EXPECT_EQ(o.d, -7.5);
    EXPECT_EQ(o.i, 20);
    EXPECT_EQ(o.b, true);
    // With showErrors set, each failed read shows exactly one warning.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Warning);
    EXPECT_EQ(prompter.shown[0].caption, u"Класс: ZIniFile"_qs);
    EXPECT_EQ(prompter.shown[0].text,
              u"Ошибка при чтении параметра: k\nСекции: S\nФайла: "_qs + folder);
  }
  {
    test::ScriptedPrompter prompter;
    ScopedPrompter scope(&prompter);
    Outputs o;
    EXPECT_FALSE(Read(folder, "S", "k", ZIniFile::Integer, o, false));
    EXPECT_TRUE(prompter.shown.isEmpty()) << "failures are silent unless asked";
    EXPECT_FALSE(WriteString(folder, "S", "k", "v", false));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(WriteString(folder, "S", "k", "v", true));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, u"Класс: ZIniFile"_qs);
    EXPECT_EQ(prompter.shown[0].text,
              u"Ошибка при записи параметра: k\nСекции: S\nФайла: "_qs + folder);
  }
  // Neither the failed writes nor the failed reads may remove or replace the folder.
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ZIniFileTest, FolderThatCannotBeWritten) {
  // The parent of the path is a regular file, so no file can ever be created there.
  const QString blocker = Path("blocker");
  Put(blocker, "not a folder");
  // The parent "folder" is a plain file, so creating settings.ini under it always fails.
  const QString file = blocker + "/settings.ini";
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  EXPECT_FALSE(ini_.Write(file, "S", "k", ZIniFile::Integer, "", 0, 5, false, true));
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.shown[0].text.startsWith(u"Ошибка при записи параметра: k"_qs));
  // WriteBinary takes no showErrors flag; a failed call adds no prompt that this test counts.
  EXPECT_FALSE(ini_.WriteBinary(file, "S", "Bitmap", QByteArray("\x01", 1)));
  EXPECT_EQ(Get(blocker), "not a folder");
}

TEST_F(ZIniFileTest, ReadOnlyFolderKeepsTheOldFile) {
  // Root ignores folder permissions, so the failure this test expects could not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const QString sub = Path("ro");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("ro"));
  const QString file = sub + "/settings.ini";
  Put(file, "[S]\r\nk=1\r\n");
  // The file itself stays writable; only the folder loses its write permission, and both writes
  // are still expected to fail.
  ASSERT_TRUE(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  EXPECT_FALSE(ini_.Write(file, "S", "k", ZIniFile::Integer, "", 0, 2, false, false));
  EXPECT_FALSE(ini_.WriteBinary(file, "S", "b", QByteArray("\x01", 1)));
  EXPECT_EQ(Get(file), "[S]\r\nk=1\r\n");
  // Write permission is restored so the temporary folder can be removed afterwards.
  QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner);
}

TEST_F(ZIniFileTest, UnreadableFileIsNeverOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  const QString file = Path("locked.ini");
  Put(file, "[S]\r\nk=1\r\n");
  // Write-only: the read fails, and both writes must also refuse rather than replace a file whose
  // content they could not read.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
  Outputs o;
  EXPECT_FALSE(Read(file, "S", "k", ZIniFile::Integer, o));
  EXPECT_EQ(o.i, 20);
  EXPECT_FALSE(ini_.Write(file, "S", "j", ZIniFile::Integer, "", 0, 2, false, false));
  EXPECT_FALSE(ini_.WriteBinary(file, "S", "b", QByteArray("\x01", 1)));
  // Read permission is restored only so that Get can check the bytes.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(Get(file), "[S]\r\nk=1\r\n");
}

TEST_F(ZIniFileTest, BinaryValues) {
  const QString file = Path("bin.kvn");
  ASSERT_TRUE(WriteString(file, "FIG_1", "Name", "pic"));
  QByteArray picture;
  // Every byte value 0 to 255, so the hex form must cover both digits and letters.
  for (int b = 0; b < 256; ++b) picture.append(static_cast<char>(b));
  ASSERT_TRUE(ini_.WriteBinary(file, "FIG_1", "Bitmap", picture));
  ASSERT_TRUE(ini_.WriteBinary(file, "FIG_2", "Point", QByteArray("\x0A\xFF", 2)));
  const QByteArray bytes = Get(file);
  // Two upper-case hex digits per byte, with no separators.
  EXPECT_TRUE(bytes.startsWith("[FIG_1]\r\nName=pic\r\nBitmap=000102030405060708090A0B"));
  EXPECT_TRUE(bytes.endsWith("FCFDFEFF\r\n\r\n[FIG_2]\r\nPoint=0AFF\r\n\r\n"));

  QByteArray out = "junk";
  EXPECT_TRUE(ini_.ReadBinary(file, "fig_1", "bitmap", out));
  EXPECT_EQ(out, picture);
  out = "junk";
  // A missing key returns false and clears the output instead of leaving the old bytes.
  EXPECT_FALSE(ini_.ReadBinary(file, "FIG_1", "Point", out));
  EXPECT_TRUE(out.isEmpty());
  out = "junk";
  EXPECT_FALSE(ini_.ReadBinary(Path("none.kvn"), "FIG_1", "Bitmap", out));
  EXPECT_TRUE(out.isEmpty());

  struct Case {
    QByteArray stored;
    bool ok;
    QByteArray bytes;
  };
  // A decode stops at the first bad or incomplete pair and keeps the bytes before it: "0AF" and
  // "0AXYFF" both give one byte. Stored empty text is a success with no bytes.
  const Case cases[] = {
      {"", true, QByteArray()},
      {"0aff", true, QByteArray("\x0A\xFF", 2)},
      {"0AF", false, QByteArray("\x0A")},
      {"0AXYFF", false, QByteArray("\x0A")},
      {"Z", false, QByteArray()},
  };
  for (const Case& c : cases) {
    Put(file, "[S]\r\nb=" + c.stored + "\r\n");
    out = "junk";
    EXPECT_EQ(ini_.ReadBinary(file, "S", "b", out), c.ok) << c.stored.toStdString();
    EXPECT_EQ(out, c.bytes) << c.stored.toStdString();
  }
}

TEST_F(ZIniFileTest, UnknownTypeIsAnError) {
  const QString file = Path("type.ini");
  Put(file, "[S]\r\nk=1\r\n");
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  Outputs o;
  // Type 4 lies outside String to Bool; the read fails, prompts, and leaves i at its preset.
  EXPECT_FALSE(Read(file, "S", "k", 4, o, true));
  EXPECT_EQ(o.i, 20);
  EXPECT_FALSE(ini_.Write(file, "S", "k", -1, "x", 0, 9, false, true));
  EXPECT_EQ(Get(file), "[S]\r\nk=1\r\n");
  // One prompt for the read and one for the write, while the file keeps its old bytes.
  EXPECT_EQ(prompter.shown.size(), 2);
}

}  // namespace
}  // namespace korvan
