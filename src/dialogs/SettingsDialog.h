#pragma once
// "Настройки": the view and rounding settings with the image size and background of the scheme.

#include <QDialog>
#include <QFrame>

#include "library/SettingsFile.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace korvan {

// A swatch showing one colour.
class ColorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ColorPanel(QWidget* parent = nullptr);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef c);

 private:
  ColorRef color_ = 0;
};

class TSettingsDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TSettingsDialog1(QWidget* parent = nullptr);

  // Fills the controls; the maxima are kept for the size edits.
  void SetValues(const SettingsDialogValues& values);
  // The values collected when the dialog was last accepted (the ones set before that otherwise).
  const SettingsDialogValues& Values() const { return values_; }

  // The arrow colour button follows "Выбрать цвет"; the grid step and colour follow "Включить".
  void UpdateEnabling();
  // "Принять" and Enter in a size edit: collect the values from the controls and accept.
  void OKButton1Click();

  QTabWidget* PageControl1 = nullptr;
  ColorPanel* FonColorPanel1 = nullptr;
  QToolButton* FonColorSpeedButton1 = nullptr;
  QLineEdit* ImageWidthEdit1 = nullptr;
  QLineEdit* ImageHeightEdit1 = nullptr;
  QCheckBox* GridCheckBox1 = nullptr;
  QLabel* StepGridLabel1 = nullptr;
  QSpinBox* StepGridEdit1 = nullptr;
  QLabel* GridColorLabel1 = nullptr;
  ColorPanel* GridColorPanel1 = nullptr;
  QToolButton* GridColorSpeedButton1 = nullptr;
  QCheckBox* ShowStrelkiCheckBox1 = nullptr;
  QRadioButton* FigureColorRadioButton1 = nullptr;
  QRadioButton* SelectColorRadioButton1 = nullptr;
  ColorPanel* StrelkiColorPanel1 = nullptr;
  QToolButton* StrelkiColorSpeedButton1 = nullptr;
  QSpinBox* AreaZnakEdit1 = nullptr;
  QSpinBox* PerimetrZnakEdit1 = nullptr;
  QSpinBox* FormulaZnakEdit1 = nullptr;
  QPushButton* HelpButton1 = nullptr;
  QPushButton* OKButton1 = nullptr;
  QPushButton* CancelButton1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QToolButton* ColorButton(ColorPanel* panel, const QString& name);

  SettingsDialogValues values_;
};

}  // namespace korvan
