// The settings of the main window: the settings file and the settings dialog.

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include "app/KorvanForm.h"
#include "library/SettingsFile.h"
#include "support/Prompter.h"

namespace korvan {

bool TKorvanForm1::LoadSettings(const QString& path) {
  if (!LoadSettingsFile(path, doc_.State())) return false;
  Act("LupaItem1")->setChecked(doc_.State().LupaEnabled);
  LupaPanel1->setVisible(doc_.State().LupaEnabled);
  Act("GridItem1")->setChecked(doc_.State().GridEnabled);
  return true;
}

bool TKorvanForm1::SaveSettings(const QString& path) {
  // A settings file that cannot be written is not worth a message on every close.
  return SaveSettingsFile(path, doc_.State());
}

void TKorvanForm1::ShowSettingsDialog() {
  SettingsDialogValues values = SettingsDialogValuesFrom(doc_.State());
  if (!CurrentPrompter().EditSettings(values)) return;
  SchemeDocument::Batch batch(doc_);
  EditorState& state = doc_.State();
  // What the scheme takes of the settings (background, image size, every figure's arrows, the
  // values' decimals) is one undo step; the settings themselves are the program's, not the scheme's.
  doc_.TakeStep();
  ApplySettingsDialogValues(values, state);
  doc_.Change(SchemeChanges(SchemeChange::Figures) | SchemeChange::Canvas, [&](stScena& scene, FormulaGrid&) {
    scene.BackgroundColor = state.BackgroundColor;
    scene.ImageWidth = state.ImageWidth;
    scene.ImageHeight = state.ImageHeight;
    for (stFigure& f : scene.Figures) f.ShowStrelki = state.ShowStrelki;
  });
  Act("GridItem1")->setChecked(state.GridEnabled);
  // Values are shown again with the new decimals.
  RecalculateAll(true);
}

}  // namespace korvan
