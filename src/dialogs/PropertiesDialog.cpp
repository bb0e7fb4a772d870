/*
 * Edits the dimension-line settings of a figure. Each direction has a group with an
 * "Автоматический подбор" radio, a "Задать вручную" radio and a length edit that is enabled only
 * while the manual radio is checked. Preset copies the settings into the public fields and the
 * controls. OkButton1Click reads the controls back into those fields and then accepts.
 * RunPropertiesDialog runs Preset, then exec, then reads Result, in that order. Esc and F1 act on
 * their key press from any control.
 */
#include "dialogs/PropertiesDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "dialogs/SchemeTextValidator.h"
#include "support/NamedObjects.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

// With autoDefault off, only OkButton1, the default button, answers Enter.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = Named<QPushButton>(name, caption, parent);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TPropertiesDialog1::TPropertiesDialog1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PropertiesDialog1"));
  setWindowTitle(QStringLiteral("Свойства фигуры"));

  // One group per dimension line; each group's radios are exclusive among themselves only.
  const auto group = [this](const QString& caption, QRadioButton*& autoRadio, QRadioButton*& handRadio,
                            QLineEdit*& edit, const char* autoName, const char* handName, const char* editName) {
    auto* box = new QGroupBox(caption, this);
    autoRadio = Named<QRadioButton>(autoName, QStringLiteral("Автоматический подбор"), box);
    handRadio = Named<QRadioButton>(handName, QStringLiteral("Задать вручную"), box);
    edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(editName));
    SchemeTextValidator::Guard(edit);
    edit->setMaximumWidth(80);
    // Each pair gets its own exclusive button group, so checking a horizontal radio never unchecks
    // a vertical one.
    auto* buttons = new QButtonGroup(box);
    buttons->addButton(autoRadio);
    buttons->addButton(handRadio);
    // Auto is only the initial state; Preset overrides it from the settings.
    autoRadio->setChecked(true);
    auto* column = new QVBoxLayout(box);
    column->addWidget(autoRadio);
    auto* row = new QHBoxLayout;
    row->addWidget(handRadio);
    row->addWidget(edit);
    row->addStretch(1);
    column->addLayout(row);
    // The radios of both groups are wired to the same two slots. Each slot calls
    // EnableLengthEdits, which refreshes both edits, so the vertical group is handled as well.
    connect(autoRadio, &QRadioButton::clicked, this, &TPropertiesDialog1::AutoStrelkaHorRadioButton1Click);
    connect(handRadio, &QRadioButton::clicked, this, &TPropertiesDialog1::HandleStrelkaHorRadioButton1Click);
    return box;
  };
  QGroupBox* hor = group(QStringLiteral("Длина линий от фигуры до горизонтальной стрелки"), AutoStrelkaHorRadioButton1,
                         HandleStrelkaHorRadioButton1, StrelkaLineLengthHorEdit1, "AutoStrelkaHorRadioButton1",
                         "HandleStrelkaHorRadioButton1", "StrelkaLineLengthHorEdit1");
  QGroupBox* ver = group(QStringLiteral("Длина линий от фигуры до вертикальной стрелки"), AutoStrelkaVerRadioButton1,
                         HandleStrelkaVerRadioButton1, StrelkaLineLengthVerEdit1, "AutoStrelkaVerRadioButton1",
                         "HandleStrelkaVerRadioButton1", "StrelkaLineLengthVerEdit1");

  HelpButton1 = Button(this, "HelpButton1", QStringLiteral("Справка"));
  OkButton1 = Button(this, "OkButton1", QStringLiteral("Принять"));
  OkButton1->setDefault(true);
  CancelButton1 = Button(this, "CancelButton1", QStringLiteral("Отменить"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpButton1);
  buttons->addStretch(1);
  buttons->addWidget(OkButton1);
  buttons->addWidget(CancelButton1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hor);
  layout->addWidget(ver);
  layout->addLayout(buttons);

  connect(OkButton1, &QPushButton::clicked, this, &TPropertiesDialog1::OkButton1Click);
  connect(CancelButton1, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton1, &QPushButton::clicked, this, &TPropertiesDialog1::HelpButton1Click);
}

void TPropertiesDialog1::Preset(const ArrowLineSettings& settings) {
  ManualHor = settings.ManualHor;
  LengthHor = settings.LengthHor;
  ManualVer = settings.ManualVer;
  LengthVer = settings.LengthVer;
  (ManualHor ? HandleStrelkaHorRadioButton1 : AutoStrelkaHorRadioButton1)->setChecked(true);
  (ManualVer ? HandleStrelkaVerRadioButton1 : AutoStrelkaVerRadioButton1)->setChecked(true);
  // Both lengths are shown even in auto mode, where the edit is disabled but keeps its value.
  StrelkaLineLengthHorEdit1->setText(QString::number(LengthHor));
  StrelkaLineLengthVerEdit1->setText(QString::number(LengthVer));
  // Checking a radio from code does not emit clicked, so the edits have to be enabled or disabled
  // here explicitly.
  EnableLengthEdits();
}

void TPropertiesDialog1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not over the owner.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  // The edit states are refreshed on every showing, not only the first.
  FormActivate();
}

void TPropertiesDialog1::FormActivate() { EnableLengthEdits(); }
void TPropertiesDialog1::AutoStrelkaHorRadioButton1Click() { EnableLengthEdits(); }
void TPropertiesDialog1::HandleStrelkaHorRadioButton1Click() { EnableLengthEdits(); }

void TPropertiesDialog1::EnableLengthEdits() {
  StrelkaLineLengthHorEdit1->setEnabled(HandleStrelkaHorRadioButton1->isChecked());
  StrelkaLineLengthVerEdit1->setEnabled(HandleStrelkaVerRadioButton1->isChecked());
}

void TPropertiesDialog1::OkButton1Click() {
  // The manual flag is stored as "not auto", and the lengths are read even from disabled edits, so
  // a value typed earlier is kept.
  ManualHor = !AutoStrelkaHorRadioButton1->isChecked();
  LengthHor = AtolText(StrelkaLineLengthHorEdit1->text());
  ManualVer = !AutoStrelkaVerRadioButton1->isChecked();
  LengthVer = AtolText(StrelkaLineLengthVerEdit1->text());
  accept();
}

void TPropertiesDialog1::HelpButton1Click() { ShowHelpTopic(help::kDimensions); }

void TPropertiesDialog1::keyPressEvent(QKeyEvent* event) {
  // An edit keeps the release of the keys it saw, so Esc and F1 act on their press, from any control.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1) {
    // Accepting the key stops it here, so QDialog's own Esc handling does not run as well.
    event->accept();
    FormKeyUp(event->key());
    return;
  }
  // All other keys, Enter included, get QDialog's handling, so Enter presses the default
  // "Принять".
  QDialog::keyPressEvent(event);
}

void TPropertiesDialog1::FormKeyUp(int key) {
  if (key == Qt::Key_Escape)
    reject();
  else if (key == Qt::Key_F1)
    HelpButton1Click();
}

// On cancel, settings stays unchanged; on accept, it is replaced by the dialog's Result.
bool RunPropertiesDialog(QWidget* parent, ArrowLineSettings& settings) {
  TPropertiesDialog1 dialog(parent);
  dialog.Preset(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Result();
  return true;
}

}  // namespace korvan
