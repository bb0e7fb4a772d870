/*
 * Builds the four-tab "Настройки" dialog and moves a SettingsDialogValues in and out of it.
 * SetValues copies the values into the controls and keeps the whole struct. OKButton1Click reads
 * the controls back over that kept copy, so the image-size maxima and any field without a control
 * pass through unchanged. UpdateEnabling ties the grid controls to "Включить" and the arrow colour
 * button to "Выбрать цвет"; it runs from SetValues, on show and on user clicks of those buttons.
 * Each colour button asks the current prompter and paints the chosen colour into its own panel.
 */
#include "dialogs/SettingsDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/SchemeTextValidator.h"
#include "model/ColorRef.h"
#include "support/Prompter.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

// QSpinBox clamps setValue into [min, max], so a stored value outside the range is shown and read
// back as the nearest bound.
QSpinBox* SpinEdit(const QString& name, int min, int max) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setSingleStep(1);
  return spin;
}

// The size is free text, checked only for characters a scheme can hold; it becomes a number in
// OKButton1Click, through ParseImageSize.
QLineEdit* SizeEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  SchemeTextValidator::Guard(edit);
  edit->setMaximumWidth(80);
  return edit;
}

// The box takes over content as its layout, and with it the widgets placed in it.
QGroupBox* Group(const QString& caption, QLayout* content) {
  auto* box = new QGroupBox(caption);
  box->setLayout(content);
  return box;
}

// The trailing stretch keeps the groups at the top of the tab instead of spreading them over its
// height.
QWidget* Page(std::initializer_list<QWidget*> parts) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  for (QWidget* w : parts) column->addWidget(w);
  column->addStretch(1);
  return page;
}

// The trailing stretch keeps the parts packed to the left at their natural widths.
QHBoxLayout* Row(std::initializer_list<QWidget*> parts) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : parts) row->addWidget(w);
  row->addStretch(1);
  return row;
}

// The object name is set only when one is given; an empty name leaves the label unnamed.
QLabel* Label(const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

}  // namespace

// Without autoFillBackground the palette's Window colour would not be painted, and the sunken
// 48×22 frame would show no swatch.
ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setFixedSize(48, 22);
  setAutoFillBackground(true);
  SetColor(0);
}

// The ColorRef is stored as given, and Color() returns it rather than reading the palette, so the
// value round-trips exactly.
void ColorPanel::SetColor(ColorRef c) {
  color_ = c;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(c));
  setPalette(pal);
}

// The dialog is the connection context, so the lambda is dropped with the dialog. The prompter
// starts from the panel's current colour, and an empty answer (cancel) leaves the panel unchanged.
QToolButton* TSettingsDialog1::ColorButton(ColorPanel* panel, const QString& name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(QStringLiteral("Выбор цвета"));
  connect(button, &QToolButton::clicked, this, [panel] {
    if (const auto chosen = CurrentPrompter().ChooseColor(panel->Color())) panel->SetColor(*chosen);
  });
  return button;
}

// Widgets are created without parents and are adopted when their layouts are installed on the
// pages and on the dialog.
TSettingsDialog1::TSettingsDialog1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SettingsDialog1"));
  setWindowTitle(QStringLiteral("Настройки"));

  // "Рисунок": the background and the size of the scheme's image.
  FonColorPanel1 = new ColorPanel;
  FonColorPanel1->setObjectName(QStringLiteral("FonColorPanel1"));
  FonColorSpeedButton1 = ColorButton(FonColorPanel1, QStringLiteral("FonColorSpeedButton1"));
  ImageWidthEdit1 = SizeEdit(QStringLiteral("ImageWidthEdit1"));
  ImageHeightEdit1 = SizeEdit(QStringLiteral("ImageHeightEdit1"));
  auto* size = new QFormLayout;
  size->addRow(Label(QStringLiteral("Ширина")), ImageWidthEdit1);
  size->addRow(Label(QStringLiteral("Высота")), ImageHeightEdit1);
  QWidget* picture = Page({Group(QStringLiteral("Фон"), Row({FonColorPanel1, FonColorSpeedButton1})),
                           Group(QStringLiteral("Размер"), size)});

  // "Сетка".
  GridCheckBox1 = new QCheckBox(QStringLiteral("Включить"));
  GridCheckBox1->setObjectName(QStringLiteral("GridCheckBox1"));
  StepGridLabel1 = Label(QStringLiteral("Шаг сетки"), QStringLiteral("StepGridLabel1"));
  StepGridEdit1 = SpinEdit(QStringLiteral("StepGridEdit1"), kGridStepMin, kGridStepMax);
  GridColorLabel1 = Label(QStringLiteral("Цвет"), QStringLiteral("GridColorLabel1"));
  GridColorPanel1 = new ColorPanel;
  GridColorPanel1->setObjectName(QStringLiteral("GridColorPanel1"));
  GridColorSpeedButton1 = ColorButton(GridColorPanel1, QStringLiteral("GridColorSpeedButton1"));
  auto* lines = new QVBoxLayout;
  lines->addWidget(GridCheckBox1);
  lines->addLayout(Row({StepGridLabel1, StepGridEdit1}));
  lines->addLayout(Row({GridColorLabel1, GridColorPanel1, GridColorSpeedButton1}));
  QWidget* grid = Page({Group(QStringLiteral("Линии"), lines)});

  // "Стрелки".
  ShowStrelkiCheckBox1 = new QCheckBox(QStringLiteral("Отображать стрелки"));
  ShowStrelkiCheckBox1->setObjectName(QStringLiteral("ShowStrelkiCheckBox1"));
  FigureColorRadioButton1 = new QRadioButton(QStringLiteral("Цвет стрелок как у фигуры"));
  FigureColorRadioButton1->setObjectName(QStringLiteral("FigureColorRadioButton1"));
  SelectColorRadioButton1 = new QRadioButton(QStringLiteral("Выбрать цвет"));
  SelectColorRadioButton1->setObjectName(QStringLiteral("SelectColorRadioButton1"));
  StrelkiColorPanel1 = new ColorPanel;
  StrelkiColorPanel1->setObjectName(QStringLiteral("StrelkiColorPanel1"));
  StrelkiColorSpeedButton1 = ColorButton(StrelkiColorPanel1, QStringLiteral("StrelkiColorSpeedButton1"));
  auto* arrowColor = new QVBoxLayout;
  arrowColor->addWidget(FigureColorRadioButton1);
  arrowColor->addLayout(Row({SelectColorRadioButton1, StrelkiColorPanel1, StrelkiColorSpeedButton1}));
  QWidget* arrows = Page({ShowStrelkiCheckBox1, Group(QStringLiteral("Цвет"), arrowColor)});

  // "Округления".
  AreaZnakEdit1 = SpinEdit(QStringLiteral("AreaZnakEdit1"), kZnakMin, kZnakMax);
  PerimetrZnakEdit1 = SpinEdit(QStringLiteral("PerimetrZnakEdit1"), kZnakMin, kZnakMax);
  FormulaZnakEdit1 = SpinEdit(QStringLiteral("FormulaZnakEdit1"), kZnakMin, kZnakMax);
  const auto decimals = [](const QString& caption, QSpinBox* spin) {
    return Group(caption, Row({Label(QStringLiteral("Количество знаков после запятой")), spin}));
  };
  QWidget* rounding = Page({decimals(QStringLiteral("Площадь"), AreaZnakEdit1),
                            decimals(QStringLiteral("Периметр"), PerimetrZnakEdit1),
                            decimals(QStringLiteral("Формула"), FormulaZnakEdit1)});

  // The tab order here is the order the pages appear: picture, grid, arrows, rounding.
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(picture, QStringLiteral("Рисунок"));
  PageControl1->addTab(grid, QStringLiteral("Сетка"));
  PageControl1->addTab(arrows, QStringLiteral("Стрелки"));
  PageControl1->addTab(rounding, QStringLiteral("Округления"));
  // Every page tab in sight, none behind scroll arrows.
  PageControl1->setUsesScrollButtons(false);

  HelpButton1 = new QPushButton(QStringLiteral("Справка"));
  OKButton1 = new QPushButton(QStringLiteral("Принять"));
  CancelButton1 = new QPushButton(QStringLiteral("Отменить"));
  HelpButton1->setObjectName(QStringLiteral("HelpButton1"));
  OKButton1->setObjectName(QStringLiteral("OKButton1"));
  CancelButton1->setObjectName(QStringLiteral("CancelButton1"));
  // Only the size edits accept on Enter; elsewhere Enter does nothing.
  for (QPushButton* b : {HelpButton1, OKButton1, CancelButton1}) b->setAutoDefault(false);
  connect(HelpButton1, &QPushButton::clicked, this, [] { ShowHelpTopic(help::kSettings); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(HelpButton1);
  buttons->addWidget(OKButton1);
  buttons->addWidget(CancelButton1);

  auto* column = new QVBoxLayout(this);
  column->addWidget(PageControl1);
  column->addLayout(buttons);

  // Cancel only rejects, so values_ keeps what was set before the dialog was shown.
  connect(OKButton1, &QPushButton::clicked, this, &TSettingsDialog1::OKButton1Click);
  connect(CancelButton1, &QPushButton::clicked, this, &QDialog::reject);
  for (QLineEdit* edit : {ImageWidthEdit1, ImageHeightEdit1})
    connect(edit, &QLineEdit::returnPressed, this, &TSettingsDialog1::OKButton1Click);
  // clicked fires only on user action, not on setChecked, which is why SetValues calls
  // UpdateEnabling itself.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{GridCheckBox1, FigureColorRadioButton1,
                                                                    SelectColorRadioButton1})
    connect(b, &QAbstractButton::clicked, this, &TSettingsDialog1::UpdateEnabling);
}

// values_ is kept whole so that OKButton1Click can start from it. The image size is shown as a
// plain decimal number, for example 800 as "800".
void TSettingsDialog1::SetValues(const SettingsDialogValues& v) {
  values_ = v;
  FonColorPanel1->SetColor(v.BackgroundColor);
  ImageWidthEdit1->setText(QString::number(v.ImageWidth));
  ImageHeightEdit1->setText(QString::number(v.ImageHeight));
  GridCheckBox1->setChecked(v.GridEnabled);
  StepGridEdit1->setValue(v.GridStep);
  GridColorPanel1->SetColor(v.GridColor);
  ShowStrelkiCheckBox1->setChecked(v.ShowStrelki);
  // Only StrelkiVidColor 1 selects "Выбрать цвет"; 0, 2 or any other value checks the
  // figure-colour button.
  SelectColorRadioButton1->setChecked(v.StrelkiVidColor == 1);
  FigureColorRadioButton1->setChecked(v.StrelkiVidColor != 1);
  StrelkiColorPanel1->SetColor(v.StrelkiColor);
  AreaZnakEdit1->setValue(v.AreaZnak);
  PerimetrZnakEdit1->setValue(v.PerimetrZnak);
  FormulaZnakEdit1->setValue(v.FormulaZnak);
  UpdateEnabling();
}

// The swatch panels stay enabled; only the controls that change a value follow their switch.
// ShowStrelkiCheckBox1 enables or disables nothing.
void TSettingsDialog1::UpdateEnabling() {
  StrelkiColorSpeedButton1->setEnabled(SelectColorRadioButton1->isChecked());
  const bool grid = GridCheckBox1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{StepGridLabel1, StepGridEdit1, GridColorLabel1,
                                                    GridColorSpeedButton1})
    w->setEnabled(grid);
}

// Starting from values_ keeps MaxImageWidth, MaxImageHeight and every field this dialog has no
// control for.
void TSettingsDialog1::OKButton1Click() {
  SettingsDialogValues v = values_;
  v.BackgroundColor = FonColorPanel1->Color();
  v.GridColor = GridColorPanel1->Color();
  v.StrelkiColor = StrelkiColorPanel1->Color();
  v.GridEnabled = GridCheckBox1->isChecked();
  // A number typed but not yet committed by the spin box counts as the value shown.
  for (QSpinBox* spin : {StepGridEdit1, AreaZnakEdit1, PerimetrZnakEdit1, FormulaZnakEdit1}) spin->interpretText();
  v.GridStep = StepGridEdit1->value();
  v.AreaZnak = AreaZnakEdit1->value();
  v.PerimetrZnak = PerimetrZnakEdit1->value();
  v.FormulaZnak = FormulaZnakEdit1->value();
  // The kept maximum goes to ParseImageSize together with the typed text, so each edit is read
  // against its own bound.
  v.ImageWidth = ParseImageSize(ImageWidthEdit1->text(), v.MaxImageWidth);
  v.ImageHeight = ParseImageSize(ImageHeightEdit1->text(), v.MaxImageHeight);
  // Written back as 0 or 1 only; a loaded value of 2 shows as the figure-colour choice and returns
  // as 0.
  v.StrelkiVidColor = SelectColorRadioButton1->isChecked() ? 1 : 0;
  v.ShowStrelki = ShowStrelkiCheckBox1->isChecked();
  values_ = v;
  accept();
}

// The widgets are public and may be changed without SetValues, so enabling is brought up to date
// each time the dialog appears.
void TSettingsDialog1::showEvent(QShowEvent* event) {
  UpdateEnabling();
  QDialog::showEvent(event);
}

void TSettingsDialog1::keyReleaseEvent(QKeyEvent* event) {
  // F1 runs "Справка", which has no help of its own.
  if (event->key() == Qt::Key_F1) HelpButton1->click();
  // F1 is still passed on to the base class after the click.
  QDialog::keyReleaseEvent(event);
}

}  // namespace korvan
