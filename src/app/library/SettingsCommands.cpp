// The settings of the main window: the settings file and the settings dialog.

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include "app/KorvanForm.h"
#include "library/SettingsFile.h"
#include "support/Prompter.h"

namespace korvan {

bool TKorvanForm1::LoadSettings(const QString& path) {
  if (!LoadSettingsFile(path, State)) return false;
  LupaItem1->setChecked(State.LupaEnabled);
  LupaPanel1->setVisible(State.LupaEnabled);
  GridItem1->setChecked(State.GridEnabled);
  return true;
}

bool TKorvanForm1::SaveSettings(const QString& path) {
  // A settings file that cannot be written is not worth a message on every close.
  return SaveSettingsFile(path, State);
}

void TKorvanForm1::ShowSettingsDialog() {
  SettingsDialogValues values = SettingsDialogValuesFrom(State);
  if (!CurrentPrompter().EditSettings(values)) return;
  ApplySettingsDialogValues(values, State);
  // The background and the image size belong to the scheme.
  State.Modified = true;
  Scene.BackgroundColor = State.BackgroundColor;
  Scene.ImageWidth = State.ImageWidth;
  Scene.ImageHeight = State.ImageHeight;
  GridItem1->setChecked(State.GridEnabled);

  // Values are shown again with the new decimals.
  RecalculateAll(true);

  for (stFigure& f : Scene.Figures) f.ShowStrelki = State.ShowStrelki;
  ResizeSceneBitmap();
  RedrawScene(1);
}

}  // namespace korvan
