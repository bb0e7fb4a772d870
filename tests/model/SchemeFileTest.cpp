/*
 * Tests the reading and writing of scheme files. SaveShemaFile writes a scene, its formula table
 * and the editor state as Windows-1251 INI text with CR LF line ends, and LoadShemaFile reads them
 * back. The reader refuses foreign formats and caps counts, and its messages go through a scripted
 * prompter that records them instead of showing them. The fixture gives each test a temporary
 * folder and installs that prompter for its lifetime, so every check on messages reads
 * prompter_.shown. The checks range from exact bytes and byte-for-byte fixture round trips to the
 * parsing of single values, curve points and stored pictures, and to damaged input.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "model/SchemeFile.h"
#include "support/IniValues.h"
#include "support/Cp1251.h"

namespace korvan {
namespace {

// Returns an empty array if the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// An ASSERT in a void helper returns only from the helper, so a failed open leaves the calling
// test running.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Windows-1251 bytes of a UTF-8 source text, line ends turned into CR LF.
QByteArray Kvn(const char* utf8) {
  // Turning newlines into CR LF before encoding lets test texts be written with plain newlines. A
  // text the code page cannot hold fails the EXPECT, and whatever out then holds is returned.
  QString text = QString::fromUtf8(utf8);
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  QByteArray out;
  EXPECT_TRUE(cp1251::Encode(text, out));
  return out;
}

// A rectangle with a fixed GUID, name, box, fill and size. Every other field keeps its default,
// and the expected text in WritesEveryKeyInItsOrder spells those defaults out.
stFigure FilledRectangle() {
  stFigure f;
  f.Guid = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
  f.Name = QStringLiteral("Фигура_1");
  f.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
  f.VidFill = 1;
  f.X0 = 100;
  f.Y0 = 80;
  f.X1 = 400;
  f.Y1 = 280;
  f.BrushColor = 0xFFFFFF;
  f.Font.Name = QStringLiteral("Arial");
  f.Width = 3.5;
  f.Height = 2;
  return f;
}

class SchemeFileTest : public ::testing::Test {
 protected:
  // An invalid temporary folder stops the test before any path is used.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  // Loads bytes written to a file; the prompter records any message.
  bool LoadBytes(const QByteArray& bytes, stScena& scene, FormulaGrid& rows, EditorState& state) {
    // The name is always the same, so a later LoadShemaFile on Path("in.kvn") rereads the last
    // bytes given here.
    const QString path = Path("in.kvn");
    WriteBytes(path, bytes);
    return LoadShemaFile(path, scene, rows, state);
  }

  QTemporaryDir dir_;
  test::ScriptedPrompter prompter_;
  // Declared after prompter_, so it is built after it and destroyed before it and never points at
  // a destroyed prompter.
  ScopedPrompter scope_{&prompter_};
};

// Pins the exact byte layout: section and key order, CR LF line ends, a blank line after each
// section, the defaults of unset fields, and Height written as 2.0 beside Width 3.5. The formula
// sections come after the figures, with the count section last.
TEST_F(SchemeFileTest, WritesEveryKeyInItsOrder) {
  stScena scene;
  scene.Figures.push_back(FilledRectangle());
  // A formula row holds a name, a formula and a value, in that order.
  const FormulaGrid rows = {{QStringLiteral("Формула_1"), QStringLiteral("Фигура_1_Площадь*2"), QStringLiteral("14.0")}};
  EditorState state;
  // Disabling the magnifier makes Enabled=0 appear in the [Lupa] section.
  state.LupaEnabled = false;
  ASSERT_TRUE(SaveShemaFile(Path("out.kvn"), scene, rows, state));
  EXPECT_EQ(ReadBytes(Path("out.kvn")), Kvn(R"([COMMON]
FormatFile=KVN 1.0
_IMAGE_WIDTH=1280
_IMAGE_HEIGHT=1024
ColorBackground=16777215
FigCount=1

[Lupa]
Enabled=0

[Grid]
GridColor=12632256

[Strelki]
Show=1
VidColor=1
Color=8421504

[FIG_1]
GUID=6F9619FF-8B86-D011-B42D-00C04FC964FF
GUID_Parent=
Name=Фигура_1
Vid=2
VidFill=1
X0=100
Y0=80
X1=400
Y1=280
DeltaXParent=0
DeltaYParent=0
Text=
TextPosition=0
bShowStrelki=1
Pen_Color=0
Pen_Style=0
Pen_Width=1
Brush_Color=16777215
Brush_Style=0
VidStrelkaLineLengthHor=0
StrelkaLineLengthHor=0
VidStrelkaLineLengthVer=0
StrelkaLineLengthVer=0
TableRow=0
TableColumn=0
Font_Name=Arial
Font_Charset=1
Font_Color=0
Font_Height=-13
Font_Pitch=0
Font_Size=10
Font_Bold=0
Font_Italic=0
Font_Underline=0
Font_StrikeOut=0
Width=3.5
Height=2.0

[Formula_1]
Name=Формула_1
Formula=Фигура_1_Площадь*2
Value=14.0

[Formula]
Count=1

)"));
}

// Loading and saving the fixture must reproduce it exactly, with no message shown on the way.
TEST_F(SchemeFileTest, GoldenFileRoundTripsByteForByte) {
  // KORVAN_FIXTURES_DIR is a string literal that the compiler joins to the file name.
  const QString golden = QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn");
  const QByteArray original = ReadBytes(golden);
  ASSERT_FALSE(original.isEmpty());
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadShemaFile(golden, scene, rows, state));
  ASSERT_TRUE(SaveShemaFile(Path("again.kvn"), scene, rows, state));
  EXPECT_EQ(ReadBytes(Path("again.kvn")), original);
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(SchemeFileTest, AFileWithCarriageReturnsAloneReadsAsItsCrLfTwin) {
  // Such files come from old Mac editors; the scheme in them is the same scheme.
  QByteArray crOnly = ReadBytes(QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn"));
  ASSERT_TRUE(crOnly.contains("\r\n"));
  // Every CR LF becomes a lone CR, so the line ends are the only difference from the fixture.
  crOnly.replace("\r\n", "\r");
  WriteBytes(Path("cr.kvn"), crOnly);
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadShemaFile(Path("cr.kvn"), scene, rows, state));
  EXPECT_EQ(scene.Figures.size(), 3u);
  ASSERT_TRUE(SaveShemaFile(Path("crlf.kvn"), scene, rows, state));
  // Saving writes CR LF again, so the output equals the untouched fixture.
  EXPECT_EQ(ReadBytes(Path("crlf.kvn")), ReadBytes(QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn")));
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

// Builds one figure of each kind from 1 to kFigureKindCount - 1, with most fields set away from
// their defaults. It then checks that each figure, the formulas and the state come back equal, and
// that a second save gives the same bytes.
TEST_F(SchemeFileTest, EveryKindSurvivesSaveAndLoad) {
  stScena scene;
  for (int kind = 1; kind < kFigureKindCount; ++kind) {
    stFigure f = FilledRectangle();
    // The kind padded to 12 digits gives each figure a distinct, well-formed GUID; kind 3, for
    // example, ends in 000000000003.
    f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(kind, 12, 10, QLatin1Char('0'));
    // Every figure after the first names the first as its parent.
    f.GuidParent = kind > 1 ? scene.Figures.front().Guid : QString();
    f.Vid = static_cast<std::uint8_t>(kind);
    f.Name = QStringLiteral("Стена %1").arg(kind);
    f.Text = QStringLiteral("Текст «%1» = x;y").arg(kind);
    // Text positions cycle through 0, 1 and 2.
    f.TextPosition = static_cast<std::uint8_t>(kind % 3);
    f.ShowStrelki = kind % 2 == 0;
    f.X1 = -kind * 7;  // backwards and negative corners are kept
    f.DeltaXParent = -5;
    f.PenColor = 0x00FF8040;
    f.PenWidth = kind;
    f.PenStyle = 2;
    f.BrushStyle = 7;
    f.VidStrelkaLineLengthHor = 1;
    f.StrelkaLineLengthHor = 33;
    f.VidStrelkaLineLengthVer = 1;
    f.StrelkaLineLengthVer = -12;
    f.TableRow = kind;
    f.TableColumn = kind + 1;
    f.Font = {204, 0x00112233, -16, QStringLiteral("Liberation Sans"), 2, 12, true, true, false, true};
    f.Width = kind * 1.25;
    f.Height = 0;
    // Within its box, as drawing and moving keep a curve, and partly past the left edge.
    if (f.Is(FigureKind::Curve)) f.Points = {{0, 80}, {100, 280}, {-98, 200}, {-1, 100}};
    if (f.Is(FigureKind::Picture) || f.Is(FigureKind::Photo)) {
      // A small image with a gradient, so a picture that came back shifted, scaled or blank would
      // not compare equal.
      f.Picture = QImage(7, 5, QImage::Format_RGB32);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) f.Picture.setPixel(x, y, qRgb(x * 30, y * 40, (x + y) * 10));
    }
    scene.Figures.push_back(f);
  }
  // The second row keeps an empty value, which must come back empty.
  const FormulaGrid rows = {{QStringLiteral("Ф1"), QStringLiteral("1+2"), QStringLiteral("3.0")},
                            {QStringLiteral("Ф2"), QStringLiteral("Ф1*2"), QString()}};
  EditorState state;
  state.ImageWidth = 2000;
  state.ImageHeight = 1500;
  state.BackgroundColor = 0x00EEDDCC;
  ASSERT_TRUE(SaveShemaFile(Path("all.kvn"), scene, rows, state));

  stScena loaded;
  FormulaGrid loadedRows;
  EditorState loadedState;
  ASSERT_TRUE(LoadShemaFile(Path("all.kvn"), loaded, loadedRows, loadedState));
  ASSERT_EQ(loaded.Figures.size(), scene.Figures.size());
  for (size_t i = 0; i < scene.Figures.size(); ++i)
    EXPECT_EQ(loaded.Figures[i], scene.Figures[i]) << "figure " << i + 1;
  EXPECT_EQ(loadedRows, rows);
  EXPECT_EQ(loadedState.ImageWidth, 2000);
  EXPECT_EQ(loadedState.ImageHeight, 1500);
  EXPECT_EQ(loadedState.BackgroundColor, 0x00EEDDCCu);
  // The size and background are copied into the loaded scene too, not only into the state.
  EXPECT_EQ(loaded.ImageWidth, 2000);
  EXPECT_EQ(loaded.BackgroundColor, 0x00EEDDCCu);

  // And the same scene saved twice gives the same bytes.
  ASSERT_TRUE(SaveShemaFile(Path("all2.kvn"), loaded, loadedRows, loadedState));
  EXPECT_EQ(ReadBytes(Path("all2.kvn")), ReadBytes(Path("all.kvn")));
}

// Three inputs the reader must refuse: a format name in the wrong letter case, no format key, and
// no sections at all. Each one empties the scene and shows exactly one message.
TEST_F(SchemeFileTest, OtherFormatIsRefusedWithItsMessage) {
  const char* const files[] = {
      "[COMMON]\nFormatFile=kvn 1.0\nFigCount=1\n\n[FIG_1]\nVid=2\n",
      "[COMMON]\nFigCount=1\n",
      "no sections at all",
  };
  for (const char* text : files) {
    // Each input starts with a figure in the scene and no recorded message.
    prompter_.shown.clear();
    stScena scene;
    scene.Figures.push_back(FilledRectangle());
    FormulaGrid rows;
    EditorState state;
    EXPECT_FALSE(LoadBytes(Kvn(text), scene, rows, state)) << text;
    EXPECT_TRUE(scene.Figures.empty());
    ASSERT_EQ(prompter_.shown.size(), 1) << text;
    EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Неизвестный формат файла!"));
    EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Korvan"));
  }
}

// Counts beyond the caps are read up to the caps and never cut silently: the reader tells how many
// the file holds and that the rest were not read, and reports it to its caller.
TEST_F(SchemeFileTest, AFileOverTheCapsIsToldAndReported) {
  // Each case gives the declared figure and formula counts and the expected notice; an empty
  // notice means nothing may be cut or shown.
  const struct {
    const char* what;
    int figures, formulas;
    QString notice;
  } cases[] = {
      {"within the caps", kMaxSchemeFigures, 2, QString()},
      {"too many figures", kMaxSchemeFigures + 5, 1,
       QStringLiteral("Схема содержит 100005 фигур; прочитаны первые 100000, остальные не прочитаны.")},
      {"too many formulas", 1, kMaxSchemeFormulas + 1,
       QStringLiteral("Схема содержит 100001 формул; прочитаны первые 100000, остальные не прочитаны.")},
  };
  for (const auto& c : cases) {
    prompter_.shown.clear();
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    // Only FIG_1 and FORMULA_1 are in the file, so the remaining figures and rows are built from
    // defaults, up to the smaller of the count and the cap. The sections are spelled FORMULA here,
    // unlike the Formula the writer uses, and the counts are still read.
    const QString text = QStringLiteral("[COMMON]\nFormatFile=KVN 1.0\nFigCount=%1\n\n[FIG_1]\nName=Стена\nVid=2\n"
                                        "\n[FORMULA]\nCount=%2\n\n[FORMULA_1]\nName=Итого\nFormula=1+1\n")
                             .arg(c.figures)
                             .arg(c.formulas);
    WriteBytes(Path("big.kvn"), Kvn(text.toUtf8().constData()));
    SchemeReadReport report;
    // The report receives the counts the file declares before capping, so 100005 stays 100005
    // there while the scene holds 100000.
    ASSERT_TRUE(LoadShemaFile(Path("big.kvn"), scene, rows, state, {}, nullptr, &report)) << c.what;
    EXPECT_EQ(static_cast<int>(scene.Figures.size()), std::min(c.figures, kMaxSchemeFigures)) << c.what;
    EXPECT_EQ(static_cast<int>(rows.size()), std::min(c.formulas, kMaxSchemeFormulas)) << c.what;
    EXPECT_EQ(report.FiguresInFile, c.figures);
    EXPECT_EQ(report.FormulasInFile, c.formulas);
    // Cut() holds only when a count exceeded its cap. The same text is returned by Notice() and
    // shown exactly once.
    EXPECT_EQ(report.Cut(), !c.notice.isEmpty()) << c.what;
    EXPECT_EQ(report.Notice(), c.notice) << c.what;
    if (c.notice.isEmpty()) {
      EXPECT_TRUE(prompter_.shown.isEmpty()) << c.what;
    } else {
      ASSERT_EQ(prompter_.shown.size(), 1) << c.what;
      EXPECT_EQ(prompter_.shown[0].text, c.notice);
    }
  }
}

// A missing file returns false without a message and clears the figures. It leaves the scene's own
// FormulaRows and the editor state as they were.
TEST_F(SchemeFileTest, MissingFileEmptiesTheSceneSilently) {
  stScena scene;
  scene.Figures.push_back(FilledRectangle());
  scene.FormulaRows = {{QStringLiteral("kept"), QString(), QString()}};
  FormulaGrid rows;
  EditorState state;
  state.ImageWidth = 777;
  EXPECT_FALSE(LoadShemaFile(Path("absent.kvn"), scene, rows, state));
  EXPECT_TRUE(scene.Figures.empty());
  EXPECT_EQ(scene.FormulaRows.size(), 1);  // the saved rows are not the reader's
  EXPECT_EQ(state.ImageWidth, 777);
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

// FigCount=2 with only FIG_1 makes the second figure entirely from defaults. A GUID of blanks
// counts as absent and is replaced.
TEST_F(SchemeFileTest, MissingSectionsAndKeysTakeDefaults) {
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  state.ImageWidth = 640;  // absent size keys keep the current values
  state.ImageHeight = 480;
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=2\n\n[FIG_1]\nName=Стена\nGUID=  \n"), scene,
                        rows, state));
  ASSERT_EQ(scene.Figures.size(), 2u);
  // Generated GUIDs are upper-case hex in 8-4-4-4-12 groups without braces.
  const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  EXPECT_TRUE(guid.match(scene.Figures[0].Guid).hasMatch());
  EXPECT_TRUE(guid.match(scene.Figures[1].Guid).hasMatch());
  EXPECT_NE(scene.Figures[0].Guid, scene.Figures[1].Guid);
  EXPECT_EQ(scene.Figures[0].Name, QStringLiteral("Стена"));
  const stFigure& d = scene.Figures[1];
  EXPECT_EQ(d.Vid, 0);
  EXPECT_EQ(d.PenWidth, 1);
  EXPECT_TRUE(d.ShowStrelki);
  EXPECT_FALSE(d.Selected);
  EXPECT_EQ(d.Width, 0.0);
  EXPECT_EQ(state.ImageWidth, 640);
  EXPECT_EQ(state.ImageHeight, 480);
  EXPECT_EQ(state.BackgroundColor, 0u);  // absent background is black
  EXPECT_EQ(rows.size(), 1);              // an empty table still has its one row

  // A blank GUID is replaced on every load, never the same twice.
  const QString first = scene.Figures[0].Guid;
  // Rereads the same in.kvn bytes that LoadBytes wrote above.
  ASSERT_TRUE(LoadShemaFile(Path("in.kvn"), scene, rows, state));
  EXPECT_NE(scene.Figures[0].Guid, first);
}

TEST_F(SchemeFileTest, ValuesAreReadByTheirRules) {
  struct Case {
    const char* keys;  // lines of FIG_1
    double width;
    std::int32_t x0;
    std::uint8_t vid;
  };
  // Width accepts a decimal comma, surrounding blanks and trailing text after a number, and gives
  // 0 when out of range. X0 accepts 0x hex and gives 0 past the int32 range. Vid keeps the low 8
  // bits, so 258 gives 2 and -1 gives 255, and it reads $0B as hex 11.
  const Case cases[] = {
      {"Width=2,5\nX0=10\nVid=2", 2.5, 10, 2},
      {"Width=2.5\nX0=-10\nVid=258", 2.5, -10, 2},  // low 8 bits of the kind
      {"Width=\nX0=abc\nVid=x", 0.0, 0, 0},          // not numbers: defaults
      {"Width= 7 \nX0=99999999999\nVid=14", 7.0, 0, 14},
      {"Width=1e999\nX0=2147483647\nVid=-1", 0.0, 2147483647, 255},
      {"Width=3abc\nX0=0x10\nVid=$0B", 3.0, 16, 11},
  };
  for (const Case& c : cases) {
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    const QByteArray text =
        Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\n") + Kvn(c.keys) + "\r\n";
    ASSERT_TRUE(LoadBytes(text, scene, rows, state)) << c.keys;
    ASSERT_EQ(scene.Figures.size(), 1u);
    EXPECT_EQ(scene.Figures[0].Width, c.width) << c.keys;
    EXPECT_EQ(scene.Figures[0].X0, c.x0) << c.keys;
    EXPECT_EQ(scene.Figures[0].Vid, c.vid) << c.keys;
  }
}

// A width of 5000 is lowered to the maximum of 3000, while the negative height is kept as read.
TEST_F(SchemeFileTest, ImageSizeIsLoweredToTheMaximum) {
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\n_IMAGE_WIDTH=5000\n_IMAGE_HEIGHT=-3\n"), scene, rows,
                        state));
  EXPECT_EQ(state.ImageWidth, 3000);
  EXPECT_EQ(state.ImageHeight, -3);  // no lower bound here; the painter guards its bitmap
}

// Counts far beyond the caps give exactly the caps. Negative counts give no figures and the single
// default formula row.
TEST_F(SchemeFileTest, HugeCountsAreCapped) {
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=2000000000\n\n[Formula]\nCount=2147483647\n"),
                        scene, rows, state));
  EXPECT_EQ(scene.Figures.size(), static_cast<size_t>(kMaxSchemeFigures));
  EXPECT_EQ(rows.size(), kMaxSchemeFormulas);
  // The same scene and rows are loaded again; the second load replaces the first, it does not add
  // to it.
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=-5\n\n[Formula]\nCount=-1\n"), scene, rows,
                        state));
  EXPECT_TRUE(scene.Figures.empty());
  EXPECT_EQ(rows.size(), 1);
}

// A row whose name, formula and value are all empty or blank is skipped. Later rows are renumbered
// so the sections stay consecutive, and Count is the number actually written, here 2 of 3.
TEST_F(SchemeFileTest, FormulaRowsAreWrittenWithoutGaps) {
  const FormulaGrid rows = {{QStringLiteral("А"), QStringLiteral("1"), QStringLiteral("1.0")},
                            {QStringLiteral("  "), QString(), QStringLiteral(" ")},
                            {QString(), QStringLiteral("2+2"), QString()}};
  EditorState state;
  ASSERT_TRUE(SaveShemaFile(Path("f.kvn"), stScena{}, rows, state));
  // Decoding turns the file back into text so its sections can be searched.
  const QString text = cp1251::Decode(ReadBytes(Path("f.kvn")));
  EXPECT_TRUE(text.contains(QStringLiteral("[Formula_1]\r\nName=А\r\nFormula=1\r\nValue=1.0\r\n\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("[Formula_2]\r\nName=\r\nFormula=2+2\r\nValue=\r\n\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("[Formula_3]")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("[Formula]\r\nCount=2\r\n\r\n")));

  stScena scene;
  FormulaGrid loaded;
  ASSERT_TRUE(LoadShemaFile(Path("f.kvn"), scene, loaded, state));
  // The blank middle row does not come back; the other two keep their order.
  EXPECT_EQ(loaded, (FormulaGrid{rows[0], rows[2]}));
}

// evaluateRows is called once, after every row is read and with the stored values already cleared.
// proposeFormulaName supplies the name of the single row an empty table gets.
TEST_F(SchemeFileTest, LoadHooksProposeANameAndComputeValues) {
  EditorState state;
  const FormulaGrid rows = {{QStringLiteral("A"), QStringLiteral("1+1"), QStringLiteral("stale")},
                            {QStringLiteral("B"), QStringLiteral("A*3"), QStringLiteral("stale")}};
  ASSERT_TRUE(SaveShemaFile(Path("h.kvn"), stScena{}, rows, state));
  SchemeLoadHooks hooks;
  int calls = 0;
  hooks.evaluateRows = [&](const stScena&, FormulaGrid& r) {
    ++calls;
    // Every row is read by now, and none of the stored values.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1][1], QStringLiteral("A*3"));
    for (QStringList& row : r) {
      EXPECT_EQ(row[2], QString());
      // Each value is rewritten from its row's name, so the loaded rows prove that the hook's
      // result is kept.
      row[2] = QStringLiteral("v") + row[0];
    }
  };
  stScena scene;
  FormulaGrid loaded;
  ASSERT_TRUE(LoadShemaFile(Path("h.kvn"), scene, loaded, state, hooks));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loaded[0][2], QStringLiteral("vA"));
  EXPECT_EQ(loaded[1][2], QStringLiteral("vB"));

  // With no evaluateRows set, the proposed row's value stays empty.
  hooks.evaluateRows = nullptr;
  hooks.proposeFormulaName = [](const stScena&, const FormulaGrid&) { return QStringLiteral("Формула_1"); };
  ASSERT_TRUE(SaveShemaFile(Path("empty.kvn"), stScena{}, FormulaGrid{}, state));
  ASSERT_TRUE(LoadShemaFile(Path("empty.kvn"), scene, loaded, state, hooks));
  EXPECT_EQ(loaded, (FormulaGrid{{QStringLiteral("Формула_1"), QString(), QString()}}));
}

TEST_F(SchemeFileTest, CurvePointsKeepTheirPlaces) {
  struct Case {
    QRect box;  // X0, Y0 to X1, Y1 as the figure stores them
    std::vector<QPoint> written;
    std::vector<QPoint> read;
  };
  // Each coordinate is stored in 16 bits. Reading chooses between the signed and unsigned meaning
  // from the box, so both -32768..-1 and 32768..65535 round-trip. Values outside both ranges are
  // clamped to -32768 or 65535 when written.
  const Case cases[] = {
      {QRect(QPoint(0, 0), QPoint(0, 0)), {}, {}},
      {QRect(QPoint(100, 50), QPoint(300, 200)), {{100, 50}, {300, 200}}, {{100, 50}, {300, 200}}},
      {QRect(QPoint(0, 0), QPoint(65535, 65535)), {{0, 0}, {65535, 65535}}, {{0, 0}, {65535, 65535}}},
      // Past the left and top edges, down to the lowest 16-bit number; the box in either order.
      {QRect(QPoint(7, 8), QPoint(-32768, -1)), {{-20, 5}, {-32768, -1}, {7, 8}}, {{-20, 5}, {-32768, -1}, {7, 8}}},
      // Far right and down: the same 16 bits, but the box holds the large number.
      {QRect(QPoint(40000, 100), QPoint(41000, 39000)), {{40000, 100}, {41000, 39000}},
       {{40000, 100}, {41000, 39000}}},
      // Beyond the range: clamped, and the following points keep their places.
      {QRect(QPoint(-40000, 5), QPoint(10, 7)), {{-40000, 5}, {10, 7}}, {{-32768, 5}, {10, 7}}},
      {QRect(QPoint(60000, 5), QPoint(70000, 7)), {{70000, 5}, {60000, 7}}, {{65535, 5}, {60000, 7}}},
  };
  for (const Case& c : cases) {
    IniDocument doc;
    const QString section = QStringLiteral("FIG_1");
    ASSERT_TRUE(WriteIniInt(doc, section, QStringLiteral("X0"), c.box.left()));
    ASSERT_TRUE(WriteIniInt(doc, section, QStringLiteral("Y0"), c.box.top()));
    ASSERT_TRUE(WriteIniInt(doc, section, QStringLiteral("X1"), c.box.right()));
    ASSERT_TRUE(WriteIniInt(doc, section, QStringLiteral("Y1"), c.box.bottom()));
    WriteCurvePoints(doc, section, c.written);
    // read starts with one point, so the test shows that it is replaced rather than appended to.
    std::vector<QPoint> read{{1, 1}};
    ReadCurvePoints(doc, section, read);
    EXPECT_EQ(read, c.read);
  }
  IniDocument doc;
  WriteCurvePoints(doc, QStringLiteral("S"), {{100, 50}, {300, 200}});
  EXPECT_EQ(doc.Value(QStringLiteral("S"), QStringLiteral("Point")),
            std::optional<QString>(QStringLiteral("303036343030333230313243303043380D0A")));
}

TEST_F(SchemeFileTest, ACurvePastTheLeftAndTopEdgesKeepsItsShape) {
  struct Case {
    std::vector<QPoint> points;
    const char* hex;  // the Point value: four hex digits per coordinate
  };
  // Each coordinate is four digits of two's complement: -30 is FFE2 and -10 is FFF6. 40000 is
  // 9C40, above the signed range, yet the box keeps it positive.
  const Case cases[] = {
      {{{-30, -10}, {50, 20}, {-5, 60}}, "FFE2FFF600320014FFFB003C"},
      {{{40000, 30000}, {40100, 30200}}, "9C4075309CA475F8"},
      {{{0, 0}, {32767, 100}}, "000000007FFF0064"},
  };
  for (const Case& c : cases) {
    stScena scene;
    // The rectangle's box is replaced below by the bounds of the points.
    stFigure curve = FilledRectangle();
    curve.Vid = static_cast<std::uint8_t>(FigureKind::Curve);
    curve.Points = c.points;
    // The box is the points' bounds, as drawing and moving keep it.
    const auto [minX, maxX] = std::minmax_element(c.points.begin(), c.points.end(),
                                                  [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(c.points.begin(), c.points.end(),
                                                  [](QPoint a, QPoint b) { return a.y() < b.y(); });
    curve.X0 = minX->x();
    curve.X1 = maxX->x();
    curve.Y0 = minY->y();
    curve.Y1 = maxY->y();
    scene.Figures.push_back(curve);
    EditorState state;
    FormulaGrid rows;
    // Two cycles show that a loaded curve saves to the same points again.
    for (int cycle = 0; cycle < 2; ++cycle) {
      ASSERT_TRUE(SaveShemaFile(Path("edge.kvn"), scene, rows, state));
      ASSERT_TRUE(LoadShemaFile(Path("edge.kvn"), scene, rows, state));
      ASSERT_EQ(scene.Figures.size(), 1u);
      EXPECT_EQ(scene.Figures[0].Points, c.points) << c.hex;
    }
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFile(Path("edge.kvn")));
    // The value holds the digits as hex bytes, then CR LF.
    const QByteArray stored = doc.Value(QStringLiteral("FIG_1"), QStringLiteral("Point")).value_or(QString()).toLatin1();
    // fromHex turns the stored value into the digit text, and trimmed drops the trailing CR LF.
    const QString hex = QString::fromLatin1(QByteArray::fromHex(stored)).trimmed();
    EXPECT_EQ(hex, QString::fromLatin1(c.hex));
  }
}

TEST_F(SchemeFileTest, CurvesOfOldFilesReadAsBefore) {
  // Written when negative coordinates were stored as 0: the box reaches past the edge, the points
  // do not. A point beyond 32767 in a box that holds it stays as it is.
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=2\n\n"
                            "[FIG_1]\nVid=14\nX0=-20\nY0=-10\nX1=80\nY1=60\n"
                            "Point=303030303030303030303530303033430D0A\n\n"
                            "[FIG_2]\nVid=14\nX0=120\nY0=90\nX1=300\nY1=65535\n"
                            "Point=303037384646464630313243303043380D0A\n"),
                        scene, rows, state));
  ASSERT_EQ(scene.Figures.size(), 2u);
  EXPECT_EQ(scene.Figures[0].Points, (std::vector<QPoint>{{0, 0}, {80, 60}}));
  EXPECT_EQ(scene.Figures[1].Points, (std::vector<QPoint>{{120, 65535}, {300, 200}}));
}

// Each four-digit group is parsed on its own, and a point is taken only from a complete pair of
// valid groups. A bad or short group therefore drops its own point without shifting the ones after
// it.
TEST_F(SchemeFileTest, DamagedPointValuesNeverShiftPoints) {
  struct Case {
    const char* value;
    std::vector<QPoint> points;
  };
  const Case cases[] = {
      {"303036343030333230313243303043380D0A", {{100, 50}, {300, 200}}},
      {"30303634303033323031324330304338", {{100, 50}, {300, 200}}},      // no line break
      {"3030363430303332303132433030433", {{100, 50}}},                   // odd length
      {"303036343030333230313243", {{100, 50}}},                          // partial group
      {"5A5A5A5A30303332303132433030433830", {{300, 200}}},               // "ZZZZ0032" dropped
      {"ZZ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    IniDocument doc;
    ASSERT_TRUE(doc.SetValue(QStringLiteral("F"), QStringLiteral("Point"), QString::fromLatin1(c.value)));
    std::vector<QPoint> read;
    ReadCurvePoints(doc, QStringLiteral("F"), read);
    EXPECT_EQ(read, c.points) << c.value;
  }
}

// 300 points must come back exactly after five save and load cycles. Their coordinates stay within
// 0..2999 and 0..1999.
TEST_F(SchemeFileTest, CurveSurvivesManyCycles) {
  stScena scene;
  stFigure curve = FilledRectangle();
  curve.Vid = static_cast<std::uint8_t>(FigureKind::Curve);
  for (int i = 0; i < 300; ++i) curve.Points.emplace_back(i * 37 % 3000, i * 53 % 2000);
  scene.Figures.push_back(curve);
  EditorState state;
  FormulaGrid rows;
  for (int cycle = 0; cycle < 5; ++cycle) {
    ASSERT_TRUE(SaveShemaFile(Path("c.kvn"), scene, rows, state));
    ASSERT_TRUE(LoadShemaFile(Path("c.kvn"), scene, rows, state));
  }
  ASSERT_EQ(scene.Figures.size(), 1u);
  EXPECT_EQ(scene.Figures[0].Points, curve.Points);
}

// Values that cannot be an image, including non-hex text and a single digit, leave the picture
// null, and the load still succeeds.
TEST_F(SchemeFileTest, BitmapThatIsNoImageLeavesAnEmptyPicture) {
  const char* const values[] = {"424D00", "00112233445566778899", "NOTHEX", "4"};
  for (const char* value : values) {
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    const QByteArray text = Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\nVid=11\nBitmap=") +
                            QByteArray(value) + "\r\n";
    ASSERT_TRUE(LoadBytes(text, scene, rows, state)) << value;
    ASSERT_EQ(scene.Figures.size(), 1u);
    EXPECT_TRUE(scene.Figures[0].Picture.isNull()) << value;
  }
}

// A picture stored in a scheme is held to the limits of a picture loaded from a file before it is
// decoded: a tiny scheme whose header claims millions of points allocates nothing of that size.
TEST_F(SchemeFileTest, StoredPicturesBeyondTheLimitsOrCutShortAreNotDecoded) {
  // Builds only the 54-byte file and info header of a 24-bit BMP of the given size. Callers append
  // as much pixel data as they choose.
  const auto header = [](qint32 width, qint32 height) {
    QByteArray h(54, '\0');
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(54, h.data() + 10);   // pixel data offset
    qToLittleEndian<quint32>(40, h.data() + 14);   // info header size
    qToLittleEndian<qint32>(width, h.data() + 18);
    qToLittleEndian<qint32>(height, h.data() + 22);
    qToLittleEndian<quint16>(1, h.data() + 26);    // planes
    qToLittleEndian<quint16>(24, h.data() + 28);   // bits per point
    return h;
  };
  const struct {
    const char* what;
    QByteArray bmp;
  } cases[] = {
      {"8,388,610 × 2 points claimed", header(8388610, 2) + QByteArray(64, '\0')},
      {"5000 × 5000 points, over 16 megapixels", header(5000, 5000)},
      {"10 × 10 points with the data cut short", header(10, 10) + QByteArray(100, '\0')},
  };
  // Two figures carry the same picture, so the test can check that their failures are gathered
  // into one message with the count 2.
  for (const auto& c : cases) {
    prompter_.shown.clear();
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    const QByteArray text = Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=2\n\n[FIG_1]\nVid=11\nBitmap=") +
                            c.bmp.toHex().toUpper() + Kvn("\n[FIG_2]\nVid=11\nBitmap=") + c.bmp.toHex().toUpper() +
                            "\r\n";
    ASSERT_TRUE(LoadBytes(text, scene, rows, state)) << c.what;
    ASSERT_EQ(scene.Figures.size(), 2u);
    EXPECT_TRUE(scene.Figures[0].Picture.isNull()) << c.what;
    ASSERT_EQ(prompter_.shown.size(), 1) << c.what;  // one message for all of them
    EXPECT_TRUE(prompter_.shown[0].text.startsWith(QStringLiteral("Не загружено рисунков фигур: 2."))) << c.what;
  }
  // A whole picture within the limits still loads.
  QImage small(3, 2, QImage::Format_RGB32);
  // A real BMP written by Qt shows that the limits do not reject ordinary pictures, and that it
  // loads without a message.
  small.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(small.save(&buffer, "BMP"));
  prompter_.shown.clear();
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\nVid=11\nBitmap=") +
                            bytes.toHex().toUpper() + "\r\n",
                        scene, rows, state));
  EXPECT_EQ(scene.Figures.at(0).Picture.size(), QSize(3, 2));
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

// 3000 characters of one Cyrillic letter survive save and load, so no length limit cuts the value.
TEST_F(SchemeFileTest, LongTextIsKeptWhole) {
  stScena scene;
  stFigure f = FilledRectangle();
  f.Vid = static_cast<std::uint8_t>(FigureKind::Text);
  f.Text = QString(3000, QChar(0x0416));  // Ж
  scene.Figures.push_back(f);
  EditorState state;
  FormulaGrid rows;
  ASSERT_TRUE(SaveShemaFile(Path("t.kvn"), scene, rows, state));
  stScena loaded;
  ASSERT_TRUE(LoadShemaFile(Path("t.kvn"), loaded, rows, state));
  EXPECT_EQ(loaded.Figures.at(0).Text.size(), 3000);
}

// These texts have leading or trailing blanks, quotes, '=', brackets, a leading semicolon or a
// tab. Each one, as a figure's Text and as a formula name, must read back unchanged.
TEST_F(SchemeFileTest, TextsWithBlanksOrQuotesAtTheirEndsReadBackUnchanged) {
  const char* const texts[] = {"  отступ", "хвост  ", "'в кавычках'", "\"двойные\"", "\"", "'", "\"'", " ",
                               "a=b", "[x]", ";не комментарий", "\t"};
  for (const char* text : texts) {
    stScena scene;
    scene.Figures.push_back(FilledRectangle());
    scene.Figures[0].Text = QString::fromUtf8(text);
    const FormulaGrid rows = {{QString::fromUtf8(text), QStringLiteral("1"), QString()}};
    EditorState state;
    ASSERT_TRUE(SaveShemaFile(Path("q.kvn"), scene, rows, state)) << text;
    stScena loaded;
    FormulaGrid loadedRows;
    ASSERT_TRUE(LoadShemaFile(Path("q.kvn"), loaded, loadedRows, state)) << text;
    EXPECT_EQ(loaded.Figures.at(0).Text, QString::fromUtf8(text));
    EXPECT_EQ(loadedRows.value(0).value(0), QString::fromUtf8(text));
  }
}

// A save that fails must leave an existing file exactly as it was.
TEST_F(SchemeFileTest, FailedSaveLeavesTheOldFile) {
  const QString path = Path("keep.kvn");
  WriteBytes(path, "old contents");
  EditorState state;
  stScena scene;
  scene.Figures.push_back(FilledRectangle());

  // A text the file cannot hold fails the save; nothing is written as "?".
  scene.Figures[0].Name = QStringLiteral("Стена 日本");
  EXPECT_FALSE(SaveShemaFile(path, scene, {}, state));
  EXPECT_EQ(ReadBytes(path), QByteArray("old contents"));

  // A folder that cannot hold the file.
  scene.Figures[0].Name = QStringLiteral("Стена");
  WriteBytes(Path("plainfile"), "x");
  // A path through a plain file fails, and so does a chain of missing folders, since parents are
  // not created; the plain file is untouched.
  EXPECT_FALSE(SaveShemaFile(Path("plainfile") + QStringLiteral("/s.kvn"), scene, {}, state));
  EXPECT_FALSE(SaveShemaFile(Path("no/such/folder/s.kvn"), scene, {}, state));
  EXPECT_EQ(ReadBytes(Path("plainfile")), QByteArray("x"));
}

TEST_F(SchemeFileTest, CarriageReturnInsideAValueReadsAsABlank) {
  // Found by fuzzing: such a value could be read but never written back.
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  // The CR LF ending the line is appended raw, after the encoded head, and the lone CR sits
  // between a and b.
  ASSERT_TRUE(LoadBytes(Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=1\n\n[FIG_1]\n") + "Name=a\rb\r\n", scene, rows, state));
  EXPECT_EQ(scene.Figures.at(0).Name, QStringLiteral("a b"));
  EXPECT_TRUE(SaveShemaFile(Path("cr.kvn"), scene, rows, state));
}

// A fixed linear congruential generator fills 20000 bytes the same way on every run. The inputs
// are pure noise, a valid head followed by noise in a curve's Point, a head cut in half, and a
// Point followed by a picture whose hex is noise.
TEST_F(SchemeFileTest, GarbageNeverCrashes) {
  QByteArray garbage;
  quint32 seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // The shift takes bits 16 to 23 as each byte, because the low bits of this generator repeat
    // with short periods.
    seed = seed * 1103515245 + 12345;
    garbage.append(static_cast<char>(seed >> 16));
  }
  const QByteArray header = Kvn("[COMMON]\nFormatFile=KVN 1.0\nFigCount=3\n\n[FIG_1]\nVid=14\nPoint=");
  const QByteArray inputs[] = {garbage, header + garbage, header.left(header.size() / 2),
                               header + "3030\r\n[FIG_2]\nVid=11\nBitmap=424D" + garbage.toHex()};
  for (const QByteArray& bytes : inputs) {
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    // The load may fail; when it succeeds the formula table still has at least its one row.
    // FigCount=3 bounds the figures either way.
    if (LoadBytes(bytes, scene, rows, state)) {
      EXPECT_GE(rows.size(), 1);
    }
    EXPECT_LE(scene.Figures.size(), 3u);
  }
}

// A file is saved straight into its bytes; the document the same scheme builds must serialise to
// exactly those bytes.
TEST_F(SchemeFileTest, SavedBytesAreThoseOfTheBuiltDocument) {
  struct Scheme {
    std::string what;
    stScena scene;
    FormulaGrid rows;
    EditorState state;
  };
  std::vector<Scheme> schemes;
  // Two fixtures as loaded, plus a generated scheme of 60 figures that cycles through the kinds.
  for (const char* fixture : {"golden.kvn", "every_kind.kvn"}) {
    Scheme s{fixture, {}, {}, {}};
    ASSERT_TRUE(LoadShemaFile(QStringLiteral(KORVAN_FIXTURES_DIR "/") + QString::fromUtf8(fixture), s.scene, s.rows, s.state));
    schemes.push_back(std::move(s));
  }
  Scheme generated{"generated", {}, {}, {}};
  for (int i = 0; i < 60; ++i) {
    stFigure f = FilledRectangle();
    f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
    f.GuidParent = i % 3 == 1 ? generated.scene.Figures.front().Guid : QString();
    // Kinds run from 1 to kFigureKindCount - 1 over and over, never 0.
    f.Vid = static_cast<std::uint8_t>(1 + i % (kFigureKindCount - 1));
    f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
    const QString texts[] = {QString(), QStringLiteral(" с краями "), QStringLiteral("\"в кавычках\""),
                             QStringLiteral("'x'"), QStringLiteral("№ «1»; a=b")};
    f.Text = texts[i % 5];
    f.X0 = -i * 13;
    // Pen colours also set the top byte.
    f.PenColor = 0xFFFFFFFFu - static_cast<ColorRef>(i);
    f.Width = i * 0.37;
    f.Height = i % 4 == 0 ? 0 : -1.5 * i;
    if (f.Is(FigureKind::Curve))
      for (int p = 0; p < 50; ++p) f.Points.emplace_back(p * 97 - 100, p * 31 + 70000 * (p % 2));
    if (f.Is(FigureKind::Picture) || f.Is(FigureKind::Photo)) {
      f.Picture = QImage(3, 2, QImage::Format_RGB32);
      f.Picture.fill(qRgb(i, 2 * i, 3 * i));
    }
    generated.scene.Figures.push_back(f);
  }
  generated.rows = {{QStringLiteral("Ф1"), QStringLiteral("1+2"), QStringLiteral("3.0")},
                    {QString(), QStringLiteral("  "), QString()},
                    {QStringLiteral(" Ф2 "), QString(), QStringLiteral("\"")}};
  generated.state.LupaEnabled = false;
  generated.state.StrelkiVidColor = -3;
  schemes.push_back(std::move(generated));

  for (const Scheme& s : schemes) {
    SCOPED_TRACE(s.what);
    IniDocument doc;
    // BuildSchemeDocument fills an IniDocument from the same inputs, and its Serialize must give
    // the exact bytes SaveShemaFile wrote.
    ASSERT_TRUE(BuildSchemeDocument(s.scene, s.rows, s.state, doc));
    ASSERT_TRUE(SaveShemaFile(Path("saved.kvn"), s.scene, s.rows, s.state));
    EXPECT_EQ(ReadBytes(Path("saved.kvn")), doc.Serialize());
  }

  // A text the file cannot hold fails both in the same way.
  stScena bad;
  bad.Figures.push_back(FilledRectangle());
  // A newline inside a text cannot be stored, so building fails and the save leaves no file at
  // all.
  bad.Figures[0].Text = QStringLiteral("строка\nещё");
  IniDocument doc;
  EXPECT_FALSE(BuildSchemeDocument(bad, {}, EditorState{}, doc));
  EXPECT_FALSE(SaveShemaFile(Path("bad.kvn"), bad, {}, EditorState{}));
  EXPECT_FALSE(QFile::exists(Path("bad.kvn")));
}

}  // namespace
}  // namespace korvan
