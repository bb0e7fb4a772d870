#pragma once
// The settings file (view and rounding settings kept beside the program) and the values the
// settings dialog edits. No widgets here: the window copies the switches to its controls.

#include <QString>

#include "model/EditorState.h"

namespace korvan {

// Reads the settings into state: the magnifier and grid switches (absent: magnifier off, grid on),
// the grid step, the grid and arrow colours (absent: black), the arrows switch and colour mode and
// the three decimal counts (absent: unchanged). The grid step and decimal counts are brought into
// the dialog's ranges. False, with state untouched, when the file does not exist or cannot be read.
bool LoadSettingsFile(const QString& path, EditorState& state);

// Replaces the file by the settings of state, key by key in their fixed order, atomically: on a
// failure the old file stays and the result is false.
bool SaveSettingsFile(const QString& path, const EditorState& state);

// What the settings dialog shows and gives back.
struct SettingsDialogValues {
  ColorRef BackgroundColor = 0xFFFFFF;
  int ImageWidth = 0;
  int MaxImageWidth = 0;
  int ImageHeight = 0;
  int MaxImageHeight = 0;
  bool GridEnabled = false;
  int GridStep = kGridStepMin;
  ColorRef GridColor = 0;
  bool ShowStrelki = true;
  int StrelkiVidColor = 1;  // 1: arrows in StrelkiColor; 0: in the figure's colour
  ColorRef StrelkiColor = 0;
  int AreaZnak = 2;
  int PerimetrZnak = 2;
  int FormulaZnak = 2;

  bool operator==(const SettingsDialogValues&) const = default;
};

SettingsDialogValues SettingsDialogValuesFrom(const EditorState& state);
// Copies the accepted values into the settings and image size of state (not the maxima).
void ApplySettingsDialogValues(const SettingsDialogValues& values, EditorState& state);

// An image size typed as text: blanks trimmed, the leading decimal number (a sign allowed; no
// number gives 0), lowered to max when greater and raised to 1 when smaller, so the scene keeps at
// least one pixel.
int ParseImageSize(const QString& text, int max);

}  // namespace korvan
