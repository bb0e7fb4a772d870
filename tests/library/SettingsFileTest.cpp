// The settings file: what each key gives when present, absent or out of range, the file written,
// and the values of the settings dialog.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "library/SettingsFile.h"

namespace korvan {
namespace {

// Tests of the settings file and the settings dialog values. LoadSettingsFile reads an INI-style
// file with CRLF lines into an EditorState, and SaveSettingsFile rewrites that file.
// SettingsDialogValuesFrom and ApplySettingsDialogValues carry values between EditorState and the
// dialog. Each fixture test writes the file text by hand into a fresh temporary folder, loads it
// into a state preset with chosen values, and checks which fields took file values, fixed values
// or kept their presets.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path() const { return dir_.path() + QStringLiteral("/Korvan.ini"); }
  void Write(const QByteArray& text) {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A missing or unreadable file reads as empty, so a comparison fails instead of the helper
  // asserting.
  QByteArray Read() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

// Only [Grid] Step is given. The grid and magnifier switches and both colours take fixed values
// (on, off, black), while the arrow switch, the arrow view colour and the rounding digits keep
// what the state held.
TEST_F(SettingsFileTest, AFileWithOnlyTheGridStepSwitchesTheGridOnAndTheColoursToBlack) {
  Write("[Grid]\r\nStep=35\r\n");
  EditorState state;
  state.LupaEnabled = true;
  state.ShowStrelki = false;
  state.StrelkiVidColor = 0;
  state.AreaZnak = 4;
  ASSERT_TRUE(LoadSettingsFile(Path(), state));
  EXPECT_TRUE(state.GridEnabled);  // absent "Enabled" reads as on
  EXPECT_EQ(state.GridStep, 35);
  EXPECT_EQ(state.GridColor, 0u);
  EXPECT_EQ(state.StrelkiColor, 0u);
  EXPECT_FALSE(state.LupaEnabled);  // absent magnifier switch reads as off
  // Keys without a default of their own keep the current values.
  EXPECT_FALSE(state.ShowStrelki);
  EXPECT_EQ(state.StrelkiVidColor, 0);
  EXPECT_EQ(state.AreaZnak, 4);
  // PerimetrZnak and FormulaZnak were not preset, so 2 is the value a fresh EditorState holds.
  EXPECT_EQ(state.PerimetrZnak, 2);
  EXPECT_EQ(state.FormulaZnak, 2);
}

// These are the values a fresh EditorState starts with: grid off, grid colour 0xC0C0C0, arrow
// colour 0x808080. Loading returns false and changes none of them.
TEST_F(SettingsFileTest, AMissingFileChangesNothing) {
  EditorState state;
  state.GridStep = 33;
  EXPECT_FALSE(LoadSettingsFile(Path(), state));
  EXPECT_EQ(state.GridStep, 33);
  EXPECT_FALSE(state.GridEnabled);
  EXPECT_EQ(state.GridColor, 0xC0C0C0u);
  EXPECT_EQ(state.StrelkiColor, 0x808080u);
}

// Each tuple holds the file text, then the expected magnifier switch and grid switch.
TEST_F(SettingsFileTest, SwitchesAreOnForAnyNumberButZero) {
  const std::tuple<QByteArray, bool, bool> cases[] = {
      {"[Lupa]\r\nEnabled=1\r\n[Grid]\r\nEnabled=0\r\n", true, false},
      {"[Lupa]\r\nEnabled=5\r\n[Grid]\r\nEnabled=-1\r\n", true, true},
      {"[Lupa]\r\nEnabled=0\r\n[Grid]\r\nEnabled=1\r\n", false, true},
      // Not a number: the preset stays (magnifier off, grid on).
      {"[Lupa]\r\nEnabled=yes\r\n[Grid]\r\nEnabled=no\r\n", false, true},
  };
  for (const auto& [text, lupa, grid] : cases) {
    Write(text);
    EditorState state;
    ASSERT_TRUE(LoadSettingsFile(Path(), state));
    EXPECT_EQ(state.LupaEnabled, lupa) << text.toStdString();
    EXPECT_EQ(state.GridEnabled, grid) << text.toStdString();
  }
}

// Step is clamped to 1..100, and an unreadable step gives 20. The rounding digits are clamped to
// 1..10, so 99 becomes 10 and 0 or -3 becomes 1. Digit fields that are not given stay at their
// fresh value of 2.
TEST_F(SettingsFileTest, OutOfRangeValuesAreBroughtIntoTheDialogsRanges) {
  struct Case {
    QByteArray text;
    int step, area, perimetr, formula;
  };
  const Case cases[] = {
      {"[Grid]\r\nStep=0\r\n", 1, 2, 2, 2},
      {"[Grid]\r\nStep=-5\r\n", 1, 2, 2, 2},
      {"[Grid]\r\nStep=100000\r\n", 100, 2, 2, 2},
      {"[Grid]\r\nStep=abc\r\n", 20, 2, 2, 2},
      {"[Okrugl]\r\nAreaZnak=99\r\nPerimetrZnak=0\r\nFormulaZnak=-3\r\n", 20, 10, 1, 1},
      {"[Okrugl]\r\nAreaZnak=10\r\nPerimetrZnak=1\r\nFormulaZnak=7\r\n", 20, 10, 1, 7},
  };
  for (const Case& c : cases) {
    Write(c.text);
    EditorState state;
    ASSERT_TRUE(LoadSettingsFile(Path(), state));
    EXPECT_EQ(state.GridStep, c.step) << c.text.toStdString();
    EXPECT_EQ(state.AreaZnak, c.area) << c.text.toStdString();
    EXPECT_EQ(state.PerimetrZnak, c.perimetr) << c.text.toStdString();
    EXPECT_EQ(state.FormulaZnak, c.formula) << c.text.toStdString();
  }
}

// The [Old] section disappears, so saving writes the whole file rather than merging into it.
// Colours are written in decimal, so 0x00FF00 is 65280 and 0x0000FF is 255. Each section ends with
// a blank line.
TEST_F(SettingsFileTest, TheFileIsRewrittenWholeInItsOrderAndReadsBackTheSame) {
  Write("[Old]\r\nJunk=1\r\n");
  EditorState state;
  state.LupaEnabled = false;
  state.GridEnabled = true;
  state.GridStep = 15;
  state.GridColor = 0x00FF00;
  state.ShowStrelki = false;
  state.StrelkiVidColor = 0;
  state.StrelkiColor = 0x0000FF;
  state.AreaZnak = 3;
  state.PerimetrZnak = 4;
  state.FormulaZnak = 5;
  ASSERT_TRUE(SaveSettingsFile(Path(), state));
  EXPECT_EQ(Read(),
            QByteArray("[Lupa]\r\nEnabled=0\r\n\r\n"
                       "[Grid]\r\nEnabled=1\r\nStep=15\r\nColor=65280\r\n\r\n"
                       "[Strelki]\r\nShow=0\r\nVidColor=0\r\nColor=255\r\n\r\n"
                       "[Okrugl]\r\nAreaZnak=3\r\nPerimetrZnak=4\r\nFormulaZnak=5\r\n\r\n"));
  EditorState back;
  // The magnifier is preset on, so reading it back as off shows the value came from the file.
  back.LupaEnabled = true;
  ASSERT_TRUE(LoadSettingsFile(Path(), back));
  // The dialog values cover the grid, arrow and rounding fields; the magnifier switch is compared
  // on its own on the next line.
  EXPECT_EQ(SettingsDialogValuesFrom(back), SettingsDialogValuesFrom(state));
  EXPECT_EQ(back.LupaEnabled, state.LupaEnabled);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind) {
  const QString path = dir_.path() + QStringLiteral("/no/such/folder/Korvan.ini");
  // The missing folders make the write fail, and no file may appear at the path afterwards.
  EXPECT_FALSE(SaveSettingsFile(path, EditorState{}));
  EXPECT_FALSE(QFile::exists(path));
}

// Blanks around the text are skipped and the leading digits are read, with a sign allowed. Text
// with no number, zero or a negative value gives 1. A value above the maximum, even one too large
// for an int, gives the maximum.
TEST(SettingsDialogValues, ImageSizesAreReadAsTheirLeadingNumberWithinOneAndTheMaximum) {
  const std::tuple<QString, int, int> cases[] = {
      {QStringLiteral("800"), 3000, 800},
      {QStringLiteral("  640  "), 3000, 640},
      {QStringLiteral("12ab"), 3000, 12},
      {QStringLiteral("12 34"), 3000, 12},
      {QStringLiteral("abc"), 3000, 1},
      {QString(), 3000, 1},
      {QStringLiteral("0"), 3000, 1},
      {QStringLiteral("-5"), 3000, 1},
      {QStringLiteral("+7"), 2000, 7},
      {QStringLiteral("3000"), 3000, 3000},
      {QStringLiteral("3001"), 3000, 3000},
      {QStringLiteral("2500"), 2000, 2000},
      {QStringLiteral("99999999999999999999999"), 2000, 2000},
  };
  for (const auto& [text, max, want] : cases) EXPECT_EQ(ParseImageSize(text, max), want) << text.toStdString();
}

TEST(SettingsDialogValues, AcceptedValuesReachTheSettingsButNotTheMaxima) {
  EditorState state;
  SettingsDialogValues v = SettingsDialogValuesFrom(state);
  // A fresh state gives a 3000 by 2000 maximum and an image width of 1280.
  EXPECT_EQ(v.MaxImageWidth, 3000);
  EXPECT_EQ(v.MaxImageHeight, 2000);
  EXPECT_EQ(v.ImageWidth, 1280);
  v.BackgroundColor = 0x123456;
  v.ImageWidth = 700;
  v.ImageHeight = 500;
  // The changed maximum must not reach the state: after applying, the state still reports 3000.
  // Only once v's maximum is set back to 3000 does the state give back exactly v.
  v.MaxImageWidth = 1;
  v.GridEnabled = true;
  v.GridStep = 9;
  v.GridColor = 0x010203;
  v.ShowStrelki = false;
  v.StrelkiVidColor = 0;
  v.StrelkiColor = 0x040506;
  v.AreaZnak = 1;
  v.PerimetrZnak = 6;
  v.FormulaZnak = 10;
  ApplySettingsDialogValues(v, state);
  EXPECT_EQ(state.MaxImageWidth, 3000);
  v.MaxImageWidth = 3000;
  EXPECT_EQ(SettingsDialogValuesFrom(state), v);
}

}  // namespace
}  // namespace korvan
