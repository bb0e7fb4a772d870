/*
 * Edits a stored font description by embedding Qt's font chooser, without its buttons, above a
 * text-colour swatch with its "Цвет..." button, followed by "Принять" and "Отменить". The dialog
 * keeps three pieces of state: the original description, the font the chooser actually showed at
 * start, and the colour being edited. Result compares the chooser's current font with the start
 * font to decide whether to return the original or a converted QFont. RunFontDialog ties these
 * together: it constructs the dialog, runs it modally, and reads Result only on accept.
 */
#include "dialogs/FontDialog.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/ColorRef.h"
#include "model/FontConversion.h"
#include "support/Prompter.h"

namespace korvan {

TFontDialog1::TFontDialog1(const stFont& font, QWidget* parent)
    : QDialog(parent), original_(font), color_(font.Color) {
  setObjectName(QStringLiteral("FontDialog1"));
  setWindowTitle(QStringLiteral("Шрифт"));
  auto* column = new QVBoxLayout(this);

  // Qt's chooser as a part of this dialog, its own buttons left out.
  chooser_ = new QFontDialog(this);
  chooser_->setObjectName(QStringLiteral("FontChooser1"));
  // Turning the chooser into a plain widget lets it sit inside this layout instead of opening as a
  // window of its own.
  chooser_->setWindowFlags(Qt::Widget);
  chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  chooser_->setCurrentFont(ToQFont(font));
  // The font is read back after it is set, because the chooser may show a substitute. Result
  // compares against this shown font, not against the requested one.
  shownAtStart_ = chooser_->currentFont();
  column->addWidget(chooser_);
  // Esc and Enter reach the chooser first, a dialog of its own: they answer for this dialog
  // instead of closing the chooser inside it or being swallowed there.
  chooser_->installEventFilter(this);

  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(QStringLiteral("Цвет текста:")));
  ColorPanel1 = new QFrame;
  ColorPanel1->setObjectName(QStringLiteral("ColorPanel1"));
  ColorPanel1->setFrameShape(QFrame::Box);
  ColorPanel1->setFixedSize(40, 20);
  ColorPanel1->setAutoFillBackground(true);
  colorRow->addWidget(ColorPanel1);
  auto* colorButton = new QPushButton(QStringLiteral("Цвет..."));
  colorButton->setObjectName(QStringLiteral("ColorButton1"));
  // With autoDefault off, Enter never opens the colour picker.
  colorButton->setAutoDefault(false);
  connect(colorButton, &QPushButton::clicked, this, &TFontDialog1::ColorButton1Click);
  colorRow->addWidget(colorButton);
  colorRow->addStretch(1);
  column->addLayout(colorRow);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("Принять"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton1"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("CancelButton1"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  ShowColor();
}

bool TFontDialog1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chooser_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad Enter key carries KeypadModifier, so it still counts as a plain key.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (plain && key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      accept();
      return true;
    }
  }
  // Every other event, and every other key, goes on to the normal handling.
  return QDialog::eventFilter(watched, event);
}

void TFontDialog1::ShowColor() {
  QPalette pal = ColorPanel1->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  ColorPanel1->setPalette(pal);
}

void TFontDialog1::ColorButton1Click() {
  // An empty answer means the picker was cancelled, which leaves both the colour and the swatch as
  // they were.
  if (const auto c = CurrentPrompter().ChooseColor(color_)) {
    color_ = *c;
    ShowColor();
  }
}

stFont TFontDialog1::Result() const {
  // Suppose the stored face is missing here and the chooser shows a substitute. If the user only
  // changes the colour, the fonts still compare equal, so the original face name comes back
  // instead of the substitute's.
  if (chooser_->currentFont() == shownAtStart_) {
    stFont same = original_;
    same.Color = color_;
    return same;
  }
  // The charset is taken from the original description, not from the chooser.
  return FromQFont(chooser_->currentFont(), color_, original_.Charset);
}

bool RunFontDialog(QWidget* parent, stFont& font) {
  TFontDialog1 dialog(font, parent);
  // On cancel, font is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.Result();
  return true;
}

}  // namespace korvan
