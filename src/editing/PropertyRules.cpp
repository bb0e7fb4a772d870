/*
 * Maps combo box items to pen and brush style codes through two small tables, and reads numbers
 * typed into edits the way the C library would. It also copies dimension-line settings between a
 * figure and the properties dialog. ComputeCommandStates gathers everything the window enables or
 * shows into one CommandStates value: flags that do not depend on figures come from CommandInputs,
 * the rest from the first selected figure as FindSelected reports it.
 */
#include "editing/PropertyRules.h"

#include <array>
#include <limits>

#include "editing/FigureEditing.h"
#include "editing/Selection.h"
#include "support/ZString.h"

namespace korvan {
namespace {

// Index is the combo item, value the stored style code; item 2 of the pen table, for example,
// gives style 1.
constexpr std::array<std::uint8_t, kPenStyleItems> kPenStyles = {0, 2, 1};
constexpr std::array<std::uint8_t, kBrushStyleItems> kBrushStyles = {0, 6, 7, 5, 4, 2, 3};

template <std::size_t N>
std::uint8_t StyleOfItem(const std::array<std::uint8_t, N>& table, int item) {
  // A negative or too large item falls back to 0 rather than indexing outside the table.
  return item >= 0 && item < static_cast<int>(N) ? table[static_cast<std::size_t>(item)] : 0;
}

template <std::size_t N>
int ItemOfStyle(const std::array<std::uint8_t, N>& table, int style) {
  // Linear search for the first item holding that style; a style no entry holds gives item 0, the
  // same item as the solid style.
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == style) return static_cast<int>(i);
  return 0;
}

}  // namespace

std::uint8_t PenStyleFromCombo(int item) { return StyleOfItem(kPenStyles, item); }
std::uint8_t BrushStyleFromCombo(int item) { return StyleOfItem(kBrushStyles, item); }
int PenStyleToCombo(int style) { return ItemOfStyle(kPenStyles, style); }
int BrushStyleToCombo(int style) { return ItemOfStyle(kBrushStyles, style); }

std::uint8_t TextPositionFromButtons(bool centreDown, bool rightDown) {
  // Centre wins when both buttons read as down.
  return centreDown ? 1 : rightDown ? 2 : 0;
}

bool KindHasArrowSettings(FigureKind kind) {
  switch (kind) {
    case FigureKind::Rectangle:
    case FigureKind::RoundRect:
    case FigureKind::Ellipse:
    case FigureKind::Triangle:
    case FigureKind::SquareTriangle:
    case FigureKind::Romb:
      return true;
    case FigureKind::None:
    case FigureKind::Line:
    case FigureKind::Strelka:
    case FigureKind::DoubleStrelka:
    case FigureKind::Text:
    case FigureKind::Picture:
    case FigureKind::Photo:
    case FigureKind::Table:
    case FigureKind::Curve:
      return false;
  }
  // Reached only for a value no case names, which an enum object can still hold.
  return false;
}

bool KindCarriesText(FigureKind kind) {
  return kind == FigureKind::Text || kind == FigureKind::Rectangle || kind == FigureKind::Table;
}

std::int32_t AtolText(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  // Accumulated as a negative number so that the int minimum itself is reachable.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  // Only the leading run of digits counts: "12ab" gives 12, "ab12" gives 0.
  for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 - (t[i].unicode() - u'0');
    // Clamping at each digit keeps a long digit string from growing the 64-bit value without
    // bound; once at the minimum it stays there.
    if (value < kMin) value = kMin;
  }
  // Negating the minimum would not fit, so a positive text that reached it gives the maximum:
  // "2147483648" accumulates to -2147483648 and returns 2147483647, while "-2147483648" returns
  // the minimum unchanged.
  if (!negative) value = value == kMin ? std::numeric_limits<std::int32_t>::max() : -value;
  return static_cast<std::int32_t>(value);
}

double StrtodText(const QString& text) {
  const QString t = text.trimmed();
  // Only the text before the first comma is parsed, so "3,5" reads as 3.
  const qsizetype comma = t.indexOf(QLatin1Char(','));
  return ZString::ParseNumber(comma < 0 ? t : t.left(comma));
}

ArrowLineSettings ArrowLinesOf(const stFigure& figure) {
  return {figure.VidStrelkaLineLengthHor != 0, figure.StrelkaLineLengthHor, figure.VidStrelkaLineLengthVer != 0,
          figure.StrelkaLineLengthVer};
}

void ApplyArrowLines(stFigure& figure, const ArrowLineSettings& settings) {
  figure.VidStrelkaLineLengthHor = settings.ManualHor ? 1 : 0;
  figure.StrelkaLineLengthHor = settings.LengthHor;
  figure.VidStrelkaLineLengthVer = settings.ManualVer ? 1 : 0;
  figure.StrelkaLineLengthVer = settings.LengthVer;
}

CommandStates ComputeCommandStates(const std::vector<stFigure>& figures, const CommandInputs& in) {
  CommandStates st;
  st.Undo = !in.UndoEmpty;
  st.Redo = !in.RedoEmpty;
  st.Paste = in.ClipboardHasFigure;
  st.AnyFigure = !figures.empty();
  // The pen style combo is enabled only for a width of 1.
  st.PenStyle = in.PenWidth == 1;

  const int s = FindSelected(figures);
  const stFigure* f = s >= 0 ? &figures[static_cast<std::size_t>(s)] : nullptr;
  st.FigureSelected = f != nullptr;
  const QString name = f ? f->Name.trimmed() : QString();
  // A name of blanks only counts as none, which keeps the measure buttons off.
  st.MeasureButtons = f && !name.isEmpty();

  // Indexed by FormulaMeasureButton, so this order must follow the enum's.
  static const QString kBase[kFormulaMeasureButtons] = {
      QStringLiteral("Добавить в формулу площадь"), QStringLiteral("Добавить в формулу периметр"),
      QStringLiteral("Добавить в формулу площадь"), QStringLiteral("Добавить в формулу периметр"),
      QStringLiteral("Добавить в формулу длину"),   QStringLiteral("Добавить в формулу высоту")};
  for (int b = 0; b < kFormulaMeasureButtons; ++b) {
    st.MeasureHints[b] = kBase[b];
    if (!st.MeasureButtons) continue;
    // With a named figure each hint gets the name in double quotes, then the area and perimeter
    // buttons say whether they insert a formula or a value; the width and height hints end at the
    // name.
    st.MeasureHints[b] += QStringLiteral(" \"") + name + QLatin1Char('"');
    if (b == kAreaFormulaButton || b == kPerimeterFormulaButton)
      st.MeasureHints[b] += QStringLiteral(" в виде формулы");
    else if (b == kAreaValueButton || b == kPerimeterValueButton)
      st.MeasureHints[b] += QStringLiteral(" в виде значения");
  }

  st.SendShown = in.Linked;
  st.SendValue = in.Linked && in.SchemeChosen && in.RowHasValue;
  st.SendFormula = in.Linked && in.SchemeChosen && in.RowHasFormula;

  // Without a selected figure these flags keep their defaults, so PropertiesShown stays true while
  // PropertiesEnabled stays false.
  if (f) {
    const FigureKind kind = f->Kind();
    st.Unbind = !IsBlankGuid(f->GuidParent);
    st.LoadPicture = kind == FigureKind::Picture || kind == FigureKind::Photo;
    st.ShowStrelki = KindHasArrowSettings(kind);
    st.PropertiesEnabled = st.ShowStrelki;
    st.PropertiesShown = st.ShowStrelki;
    st.TextControls = KindCarriesText(kind);
    st.TableShown = kind == FigureKind::Table;
  }
  return st;
}

}  // namespace korvan
