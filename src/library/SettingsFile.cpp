/*
 * Reads and writes the editor's view and rounding settings as an INI document, and copies values
 * between EditorState and the settings dialog's struct. Each read first presets its target, so a
 * missing key leaves that preset in place. On load the grid step and the decimal counts are
 * clamped to the dialog's ranges. ParseImageSize turns a typed size into a pixel count from 1 to
 * max.
 */
#include "library/SettingsFile.h"

#include <QFileInfo>

#include <algorithm>

#include "support/IniDocument.h"
#include "support/IniValues.h"

namespace korvan {
namespace {

const QString kLupa = QStringLiteral("Lupa");
const QString kGrid = QStringLiteral("Grid");
const QString kStrelki = QStringLiteral("Strelki");
const QString kOkrugl = QStringLiteral("Okrugl");
const QString kEnabled = QStringLiteral("Enabled");
const QString kStep = QStringLiteral("Step");
const QString kColor = QStringLiteral("Color");
const QString kShow = QStringLiteral("Show");
const QString kVidColor = QStringLiteral("VidColor");
const QString kAreaZnak = QStringLiteral("AreaZnak");
const QString kPerimetrZnak = QStringLiteral("PerimetrZnak");
const QString kFormulaZnak = QStringLiteral("FormulaZnak");

// A colour key read into an integer preset to black.
ColorRef ReadColor(const IniDocument& doc, const QString& section) {
  // Preset to 0, so an absent or unreadable colour key yields black.
  int value = 0;
  ReadIniInt(doc, section, kColor, value);
  return static_cast<ColorRef>(value);
}

}  // namespace

bool LoadSettingsFile(const QString& path, EditorState& state) {
  if (!QFileInfo(path).isFile()) return false;
  IniDocument doc;
  if (!doc.LoadFile(path)) return false;

  // The presets make an absent key mean magnifier off and grid on.
  int lupa = 0;
  ReadIniInt(doc, kLupa, kEnabled, lupa);
  state.LupaEnabled = lupa != 0;
  int grid = 1;
  ReadIniInt(doc, kGrid, kEnabled, grid);
  state.GridEnabled = grid != 0;
  // The current step is the preset. The result is clamped, so a stored 0 or a huge value still
  // gives a step inside the dialog's range.
  int step = state.GridStep;
  ReadIniInt(doc, kGrid, kStep, step);
  state.GridStep = std::clamp(step, kGridStepMin, kGridStepMax);
  state.GridColor = ReadColor(doc, kGrid);

  // Read straight into state, so an absent key leaves the arrow switch and colour mode as they
  // were.
  ReadIniBool(doc, kStrelki, kShow, state.ShowStrelki);
  ReadIniInt(doc, kStrelki, kVidColor, state.StrelkiVidColor);
  state.StrelkiColor = ReadColor(doc, kStrelki);

  // Each pair points at a key name and a state field, so the three decimal counts share one
  // read-and-clamp step. A stored value above kZnakMax is kept as kZnakMax.
  for (auto [key, field] : {std::pair{&kAreaZnak, &state.AreaZnak}, std::pair{&kPerimetrZnak, &state.PerimetrZnak},
                            std::pair{&kFormulaZnak, &state.FormulaZnak}}) {
    int znak = *field;
    ReadIniInt(doc, kOkrugl, *key, znak);
    *field = std::clamp(znak, kZnakMin, kZnakMax);
  }
  return true;
}

bool SaveSettingsFile(const QString& path, const EditorState& state) {
  // The document starts empty, so the saved file holds exactly these ten keys.
  IniDocument doc;
  WriteIniBool(doc, kLupa, kEnabled, state.LupaEnabled);
  WriteIniBool(doc, kGrid, kEnabled, state.GridEnabled);
  WriteIniInt(doc, kGrid, kStep, state.GridStep);
  WriteIniInt(doc, kGrid, kColor, static_cast<int>(state.GridColor));
  WriteIniBool(doc, kStrelki, kShow, state.ShowStrelki);
  WriteIniInt(doc, kStrelki, kVidColor, state.StrelkiVidColor);
  WriteIniInt(doc, kStrelki, kColor, static_cast<int>(state.StrelkiColor));
  WriteIniInt(doc, kOkrugl, kAreaZnak, state.AreaZnak);
  WriteIniInt(doc, kOkrugl, kPerimetrZnak, state.PerimetrZnak);
  WriteIniInt(doc, kOkrugl, kFormulaZnak, state.FormulaZnak);
  return doc.SaveFile(path);
}

SettingsDialogValues SettingsDialogValuesFrom(const EditorState& state) {
  SettingsDialogValues v;
  v.BackgroundColor = state.BackgroundColor;
  v.ImageWidth = state.ImageWidth;
  // The maxima go to the dialog so it can bound the sizes. ApplySettingsDialogValues never copies
  // them back.
  v.MaxImageWidth = state.MaxImageWidth;
  v.ImageHeight = state.ImageHeight;
  v.MaxImageHeight = state.MaxImageHeight;
  v.GridEnabled = state.GridEnabled;
  v.GridStep = state.GridStep;
  v.GridColor = state.GridColor;
  v.ShowStrelki = state.ShowStrelki;
  v.StrelkiVidColor = state.StrelkiVidColor;
  v.StrelkiColor = state.StrelkiColor;
  v.AreaZnak = state.AreaZnak;
  v.PerimetrZnak = state.PerimetrZnak;
  v.FormulaZnak = state.FormulaZnak;
  return v;
}

void ApplySettingsDialogValues(const SettingsDialogValues& v, EditorState& state) {
  state.BackgroundColor = v.BackgroundColor;
  state.ImageWidth = v.ImageWidth;
  state.ImageHeight = v.ImageHeight;
  state.GridEnabled = v.GridEnabled;
  state.GridStep = v.GridStep;
  state.GridColor = v.GridColor;
  state.StrelkiVidColor = v.StrelkiVidColor;
  state.StrelkiColor = v.StrelkiColor;
  state.ShowStrelki = v.ShowStrelki;
  state.AreaZnak = v.AreaZnak;
  state.PerimetrZnak = v.PerimetrZnak;
  state.FormulaZnak = v.FormulaZnak;
}

int ParseImageSize(const QString& text, int max) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  // At most one sign is read; "--5" stops at the second minus and gives 0, which is then raised to
  // 1.
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
  // Digits beyond the largest size cannot bring it back down, so the sum stops growing there.
  const long long cap = static_cast<long long>(std::max(max, 1)) + 1;
  long long value = 0;
  // Parsing stops at the first non-digit, so "640px" gives 640.
  for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
    value = std::min(cap, value * 10 + (t[i].unicode() - '0'));
  if (negative) value = -value;
  // With max 800: " +12000x" grows to 801 and is lowered to 800; "-5" becomes 1; "abc" gives 0 and
  // becomes 1. A max below 1 is treated as 1.
  return static_cast<int>(std::clamp<long long>(value, 1, std::max(max, 1)));
}

}  // namespace korvan
