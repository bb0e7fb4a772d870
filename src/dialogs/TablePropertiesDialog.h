#pragma once
// "Свойства таблицы": the counts of a new table and the look of its cells. Shown modally for one
// use; after "Принять" the result fields hold what the user chose.

#include <QDialog>

#include <functional>
#include <optional>

#include "figures/TableCommands.h"
#include "model/Figure.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace korvan {

class TTablePropertiesDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TTablePropertiesDialog1(QWidget* parent = nullptr);

  // Presets the controls from settings (the font becomes the font dialog's font); with
  // countsEditable false the two counts are shown but cannot be changed.
  void Preset(const TableSettings& settings, bool countsEditable);
  // The result fields as one value.
  TableSettings Result() const;

  // Results, valid after "Принять".
  int ColumnCount = 0;
  int RowCount = 0;
  ColorRef CellBackgroundColor = 0xFFFFFF;
  ColorRef CellBorderColor = 0;
  int CellBorderWidth = 1;
  stFont CellFont;

  // The font dialog the font button opens; nothing when the user cancels. Tests replace it so
  // that no nested modal window blocks. (The colour buttons ask the prompter.)
  std::function<std::optional<stFont>(const stFont& current)> ChooseFont;

  void OkButton1Click();
  void BackgroundColorSpeedButton1Click();
  void BorderColorSpeedButton1Click();
  void FontSpeedButton1Click();
  void HelpButton1Click();

  // The font the font dialog starts from (FontDialog1's font).
  stFont FontDialogFont;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetPanelColor(QFrame* panel, ColorRef color);

  QGroupBox* TableGroupBox1 = nullptr;
  QGroupBox* CellsGroupBox1 = nullptr;
  QLabel* ColumnCountLabel1 = nullptr;
  QLabel* RowCountLabel1 = nullptr;
  QSpinBox* ColumnCountEdit1 = nullptr;
  QSpinBox* RowCountEdit1 = nullptr;
  QFrame* BackgroundColorPanel1 = nullptr;
  QFrame* BorderColorPanel1 = nullptr;
  QToolButton* BackgroundColorSpeedButton1 = nullptr;
  QToolButton* BorderColorSpeedButton1 = nullptr;
  QSpinBox* BorderWidthEdit1 = nullptr;
  QPushButton* FontSpeedButton1 = nullptr;
  QPushButton* OkButton1 = nullptr;
  QPushButton* CancelButton1 = nullptr;
  QPushButton* HelpButton1 = nullptr;
  ColorRef backgroundPanelColor_ = 0xFFFFFF;
  ColorRef borderPanelColor_ = 0;
};

// Runs the dialog modally over parent, preset from settings; true with settings replaced by the
// result when accepted. This is what the window's prompter shows for the table dialog.
bool RunTablePropertiesDialog(QWidget* parent, TableSettings& settings, bool countsEditable);

}  // namespace korvan
