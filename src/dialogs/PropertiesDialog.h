#pragma once
// "Свойства фигуры": how far a figure's dimension lines stand from it, chosen automatically or
// set by hand, for the horizontal and the vertical line. Shown modally for one use.

#include <QDialog>

#include "editing/PropertyRules.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvan {

class TPropertiesDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TPropertiesDialog1(QWidget* parent = nullptr);

  // Presets the radio buttons and the length edits from settings.
  void Preset(const ArrowLineSettings& settings);
  // What "Принять" read from the controls.
  ArrowLineSettings Result() const { return {ManualHor, LengthHor, ManualVer, LengthVer}; }

  void FormActivate();
  void AutoStrelkaHorRadioButton1Click();
  void HandleStrelkaHorRadioButton1Click();
  void OkButton1Click();
  void HelpButton1Click();
  void FormKeyUp(int key);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Each length edit can be typed in exactly while its "Задать вручную" is checked.
  void EnableLengthEdits();

  bool ManualHor = false;
  int LengthHor = 0;
  bool ManualVer = false;
  int LengthVer = 0;

  QRadioButton* AutoStrelkaHorRadioButton1 = nullptr;
  QRadioButton* HandleStrelkaHorRadioButton1 = nullptr;
  QLineEdit* StrelkaLineLengthHorEdit1 = nullptr;
  QRadioButton* AutoStrelkaVerRadioButton1 = nullptr;
  QRadioButton* HandleStrelkaVerRadioButton1 = nullptr;
  QLineEdit* StrelkaLineLengthVerEdit1 = nullptr;
  QPushButton* HelpButton1 = nullptr;
  QPushButton* OkButton1 = nullptr;
  QPushButton* CancelButton1 = nullptr;
};

// Runs the dialog modally over parent, preset from settings; true with settings replaced when the
// user accepts. This is what the window's prompter shows for "Свойства...".
bool RunPropertiesDialog(QWidget* parent, ArrowLineSettings& settings);

}  // namespace korvan
