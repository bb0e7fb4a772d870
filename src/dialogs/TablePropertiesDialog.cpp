/*
 * Builds "Свойства таблицы": counts in one group, cell colours, border width and font in another,
 * over the "Справка", "Принять" and "Отменить" buttons. Preset fills the controls, the two private
 * panel colours and both font fields. The colour and font buttons change only those colours and
 * fonts. OkButton1Click settles the spin boxes and copies controls and colours into the public
 * result fields, which Result bundles. RunTablePropertiesDialog runs these steps for one modal
 * use.
 */
#include "dialogs/TablePropertiesDialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/FontDialog.h"
#include "model/ColorRef.h"
#include "model/FontConversion.h"
#include "support/Prompter.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

// With the default correction mode an out-of-range entry would fall back to the previous value;
// here a typed 999 above hi becomes hi instead.
QSpinBox* CountEdit(QWidget* parent, const char* name, int lo, int hi) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setRange(lo, hi);
  // Whatever is typed, the value read is a whole number within the range.
  edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return edit;
}

}  // namespace

TTablePropertiesDialog1::TTablePropertiesDialog1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TablePropertiesDialog1"));
  setWindowTitle(QStringLiteral("Свойства таблицы"));

  TableGroupBox1 = new QGroupBox(QStringLiteral("Параметры таблицы"), this);
  ColumnCountLabel1 = new QLabel(QStringLiteral("Число столбцов:"), TableGroupBox1);
  RowCountLabel1 = new QLabel(QStringLiteral("Число строк:"), TableGroupBox1);
  ColumnCountEdit1 = CountEdit(TableGroupBox1, "ColumnCountEdit1", kMinTableCount, kMaxTableCount);
  RowCountEdit1 = CountEdit(TableGroupBox1, "RowCountEdit1", kMinTableCount, kMaxTableCount);
  auto* tableForm = new QFormLayout(TableGroupBox1);
  tableForm->addRow(ColumnCountLabel1, ColumnCountEdit1);
  tableForm->addRow(RowCountLabel1, RowCountEdit1);

  CellsGroupBox1 = new QGroupBox(QStringLiteral("Параметры ячеек"), this);
  // panel and button are taken by reference so that the member pointers exist before the connects
  // below use them. The panel gets stretch 1 and widens with the row, while the button keeps its
  // size.
  auto colourRow = [this](QFrame*& panel, QToolButton*& button, const char* panelName, const char* buttonName) {
    panel = new QFrame(CellsGroupBox1);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setMinimumSize(48, 20);
    button = new QToolButton(CellsGroupBox1);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Выбор цвета"));
    auto* row = new QHBoxLayout;
    row->addWidget(panel, 1);
    row->addWidget(button);
    return row;
  };
  auto* cellsForm = new QFormLayout(CellsGroupBox1);
  cellsForm->addRow(QStringLiteral("Цвет фона:"), colourRow(BackgroundColorPanel1, BackgroundColorSpeedButton1,
                                                            "BackgroundColorPanel1", "BackgroundColorSpeedButton1"));
  cellsForm->addRow(QStringLiteral("Цвет рамки:"), colourRow(BorderColorPanel1, BorderColorSpeedButton1,
                                                             "BorderColorPanel1", "BorderColorSpeedButton1"));
  BorderWidthEdit1 = CountEdit(CellsGroupBox1, "BorderWidthEdit1", kMinTableBorderWidth, kMaxTableBorderWidth);
  cellsForm->addRow(QStringLiteral("Толщина рамки:"), BorderWidthEdit1);
  // Not auto-default, so Enter in the form does not open the font dialog.
  FontSpeedButton1 = new QPushButton(QStringLiteral("Шрифт >>"), CellsGroupBox1);
  FontSpeedButton1->setObjectName(QStringLiteral("FontSpeedButton1"));
  FontSpeedButton1->setAutoDefault(false);
  cellsForm->addRow(FontSpeedButton1);

  HelpButton1 = new QPushButton(QStringLiteral("Справка"), this);
  HelpButton1->setObjectName(QStringLiteral("HelpButton1"));
  HelpButton1->setAutoDefault(false);
  OkButton1 = new QPushButton(QStringLiteral("Принять"), this);
  OkButton1->setObjectName(QStringLiteral("OkButton1"));
  // As the default button, Принять is pressed by Enter from the spin boxes.
  OkButton1->setDefault(true);
  CancelButton1 = new QPushButton(QStringLiteral("Отменить"), this);
  CancelButton1->setObjectName(QStringLiteral("CancelButton1"));
  CancelButton1->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpButton1);
  buttons->addStretch(1);
  buttons->addWidget(OkButton1);
  buttons->addWidget(CancelButton1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TableGroupBox1);
  layout->addWidget(CellsGroupBox1);
  layout->addLayout(buttons);

  connect(OkButton1, &QPushButton::clicked, this, &TTablePropertiesDialog1::OkButton1Click);
  connect(CancelButton1, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton1, &QPushButton::clicked, this, &TTablePropertiesDialog1::HelpButton1Click);
  // These connects need colourRow to have run already; with null members they would connect
  // nothing.
  connect(BackgroundColorSpeedButton1, &QToolButton::clicked, this,
          &TTablePropertiesDialog1::BackgroundColorSpeedButton1Click);
  connect(BorderColorSpeedButton1, &QToolButton::clicked, this,
          &TTablePropertiesDialog1::BorderColorSpeedButton1Click);
  connect(FontSpeedButton1, &QPushButton::clicked, this, &TTablePropertiesDialog1::FontSpeedButton1Click);

  // The font dialog edits a copy, so a cancel returns nothing and the current font stays as it
  // was.
  ChooseFont = [this](const stFont& current) -> std::optional<stFont> {
    stFont f = current;
    if (!RunFontDialog(this, f)) return std::nullopt;
    return f;
  };

  // Defaults from TableSettings{} give every control and colour a value even if Preset is never
  // called again; the counts start editable.
  Preset(TableSettings{}, true);
}

// Counts or width outside their ranges are clamped by the spin boxes. Of the result fields only
// CellFont is set here; the others keep their previous values until Принять.
void TTablePropertiesDialog1::Preset(const TableSettings& s, bool countsEditable) {
  ColumnCountEdit1->setValue(s.ColumnCount);
  RowCountEdit1->setValue(s.RowCount);
  SetPanelColor(BackgroundColorPanel1, s.CellBackgroundColor);
  SetPanelColor(BorderColorPanel1, s.CellBorderColor);
  BorderWidthEdit1->setValue(s.CellBorderWidth);
  FontDialogFont = s.CellFont;
  CellFont = s.CellFont;
  // Each pointer is cast to QWidget* because an initializer_list needs one element type, and
  // QLabel* and QSpinBox* differ.
  for (QWidget* w : {static_cast<QWidget*>(ColumnCountLabel1), static_cast<QWidget*>(RowCountLabel1),
                     static_cast<QWidget*>(ColumnCountEdit1), static_cast<QWidget*>(RowCountEdit1)})
    w->setEnabled(countsEditable);
}

TableSettings TTablePropertiesDialog1::Result() const {
  return TableSettings{ColumnCount, RowCount, CellBackgroundColor, CellBorderColor, CellBorderWidth, CellFont};
}

// Any panel other than the background panel is treated as the border panel; it is called only with
// these two.
void TTablePropertiesDialog1::SetPanelColor(QFrame* panel, ColorRef color) {
  (panel == BackgroundColorPanel1 ? backgroundPanelColor_ : borderPanelColor_) = color;
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, ToQColor(color));
  panel->setPalette(p);
}

// The colours come from the stored members, not the panels' palettes.
void TTablePropertiesDialog1::OkButton1Click() {
  // A half-typed number is settled the way the spin box shows it before it is read.
  for (QSpinBox* edit : {ColumnCountEdit1, RowCountEdit1, BorderWidthEdit1}) edit->interpretText();
  ColumnCount = ColumnCountEdit1->value();
  RowCount = RowCountEdit1->value();
  CellBorderWidth = BorderWidthEdit1->value();
  CellBackgroundColor = backgroundPanelColor_;
  CellBorderColor = borderPanelColor_;
  CellFont = FontDialogFont;
  accept();
}

void TTablePropertiesDialog1::BackgroundColorSpeedButton1Click() {
  // The prompter starts from the stored colour; a cancel leaves both the panel and the member as
  // they were.
  if (const auto c = CurrentPrompter().ChooseColor(backgroundPanelColor_)) SetPanelColor(BackgroundColorPanel1, *c);
}

void TTablePropertiesDialog1::BorderColorSpeedButton1Click() {
  if (const auto c = CurrentPrompter().ChooseColor(borderPanelColor_)) SetPanelColor(BorderColorPanel1, *c);
}

// CellFont changes at once, before Принять; OkButton1Click copies FontDialogFont into it again, so
// after acceptance the two agree.
void TTablePropertiesDialog1::FontSpeedButton1Click() {
  if (const auto f = ChooseFont(FontDialogFont)) {
    FontDialogFont = *f;
    CellFont = *f;
  }
}

void TTablePropertiesDialog1::HelpButton1Click() { ShowHelpTopic(help::kTables); }

// F1 is handled on key press and accepted here, so it never reaches the base class; every other
// key, Esc included, goes to QDialog.
void TTablePropertiesDialog1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelpButton1Click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc rejects
}

// The dialog lives on the stack for this one call; settings are left untouched unless the user
// accepts.
bool RunTablePropertiesDialog(QWidget* parent, TableSettings& settings, bool countsEditable) {
  TTablePropertiesDialog1 dialog(parent);
  dialog.Preset(settings, countsEditable);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Result();
  return true;
}

}  // namespace korvan
