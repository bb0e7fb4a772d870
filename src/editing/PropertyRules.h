#pragma once
// The property panel's decisions, free of widgets: which combo box item stands for which pen or
// brush style, which kinds carry text or dimension lines, the dimension-line settings of the
// properties dialog, and which commands the window offers for the scene as it stands.

#include <QString>

#include <cstdint>
#include <vector>

#include "model/Figure.h"

namespace korvan {

// PenStyleComboBox1 items: 0 solid, 1 dotted (style 2), 2 dashed (style 1). An item outside the
// list gives the solid style.
std::uint8_t PenStyleFromCombo(int item);
// BrushStyleComboBox1 items: 0 solid, 1 cross (6), 2 diagonal cross (7), 3 back diagonal (5),
// 4 forward diagonal (4), 5 horizontal (2), 6 vertical (3). An item outside the list gives solid.
std::uint8_t BrushStyleFromCombo(int item);
// The item showing a style; a style no item stands for (the clear brush, 1) shows as item 0.
int PenStyleToCombo(int style);
int BrushStyleToCombo(int style);

inline constexpr int kPenStyleItems = 3;
inline constexpr int kBrushStyleItems = 7;
inline constexpr int kMinPenWidth = 1;
inline constexpr int kMaxPenWidth = 100;

// TextPosition from the alignment buttons down: 1 centre, 2 right, else 0 (left).
std::uint8_t TextPositionFromButtons(bool centreDown, bool rightDown);

// Kinds whose dimension lines can be switched and set apart: Rectangle, RoundRect, Ellipse,
// Triangle, SquareTriangle, Romb.
bool KindHasArrowSettings(FigureKind kind);
// Kinds whose text the panel's alignment and font apply to: Text, Rectangle, Table.
bool KindCarriesText(FigureKind kind);

// The C library's atol over the trimmed text: optional blanks, an optional sign and the leading
// digits; 0 when there are none. Values past the int range stop at its ends.
std::int32_t AtolText(const QString& text);

// The C library's strtod over the trimmed text, as the length and height edits read it: the
// longest leading decimal number with a point as separator (a comma ends it), 0 when there is
// none. Infinity, NaN, hexadecimal forms and numbers beyond the double range read as 0 too, so a
// typed measure is always a finite number.
double StrtodText(const QString& text);

// How far a figure's dimension lines stand from it, as the properties dialog edits them.
struct ArrowLineSettings {
  bool ManualHor = false;
  std::int32_t LengthHor = 0;
  bool ManualVer = false;
  std::int32_t LengthVer = 0;
  friend bool operator==(const ArrowLineSettings&, const ArrowLineSettings&) = default;
};
ArrowLineSettings ArrowLinesOf(const stFigure& figure);
void ApplyArrowLines(stFigure& figure, const ArrowLineSettings& settings);

// What the command states depend on besides the figures.
struct CommandInputs {
  bool UndoEmpty = true;
  bool RedoEmpty = true;
  bool ClipboardHasFigure = false;
  int PenWidth = 1;            // the pen width spin edit's value
  bool Linked = false;         // an exchange file was given on the command line
  bool SchemeChosen = false;   // a scheme is chosen in the scheme list
  bool RowHasFormula = false;  // the formula grid's current row has a non-blank formula
  bool RowHasValue = false;    // ... and a non-blank value
};

// The six buttons that put a measure of the selected figure into a formula.
enum FormulaMeasureButton {
  kAreaFormulaButton,
  kPerimeterFormulaButton,
  kAreaValueButton,
  kPerimeterValueButton,
  kWidthButton,
  kHeightButton,
  kFormulaMeasureButtons
};

struct CommandStates {
  bool Undo = false, Redo = false;
  bool FigureSelected = false;  // measure panel, copy, cut, delete, bind, bring to front
  bool Paste = false;
  bool AnyFigure = false;  // select all, clear the scheme
  bool MeasureButtons = false;
  QString MeasureHints[kFormulaMeasureButtons];
  bool SendShown = false, SendValue = false, SendFormula = false;
  bool Unbind = false;
  bool PenStyle = false;
  bool LoadPicture = false;
  bool ShowStrelki = false;
  bool PropertiesEnabled = false, PropertiesShown = true;
  bool TextControls = false;
  bool TableShown = false;
};

// The states of the window's commands for the figures as they stand; the selected figure is the
// first one selected.
CommandStates ComputeCommandStates(const std::vector<stFigure>& figures, const CommandInputs& in);

}  // namespace korvan
